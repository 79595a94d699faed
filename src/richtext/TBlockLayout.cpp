/*
 * Lays out one block of the view, a table row or a paragraph or a cut of one, and then answers
 * drawing, hit-testing and caret questions about it. The constructor fills FBlock once, through
 * TRowLayout for a row and LayOutPlainParagraph otherwise, and the const methods only read it.
 * Points are in the block's own coordinates, while text positions are the document's and become
 * local by subtracting the paragraph's start. An empty list of boxes is what tells the queries
 * that the block is not a row.
 */
#include "richtext/TBlockLayout.h"

#include "document/DocumentQueries.h"
#include "document/LastAtOrBefore.h"
#include "richtext/TBlockPainter.h"
#include "richtext/TBorderPainter.h"
#include "richtext/TParagraphLayout.h"
#include "richtext/TRowLayout.h"
#include "richtext/TTwips.h"

#include <algorithm>
#include <span>

namespace {

// The paragraph format of a plain paragraph block, or null for a row.
const TParaFormat* PlainParaOf(const TRichDocument& document, const TViewBlock* block) {
  // A missing neighbour gives null as well, so at the document's ends and beside a row no spacing
  // is dropped and no frame is shared.
  if (!block || block->Row >= 0) return nullptr;
  return &document.ParaFormatAt(block->ParaFormat);
}

bool HasFrame(const TParaFormat& para) {
  // Shading alone is enough for a frame, as the shaded area is worked out from the frame's
  // rectangle.
  return HasLine(para.Top) || HasLine(para.Bottom) || HasLine(para.Left) || HasLine(para.Right) ||
         !IsAutoColor(para.Shading);
}

// Paragraphs one after another with the same borders and indents share one frame.
bool SameFrame(const TParaFormat& a, const TParaFormat& b) {
  return a.Top == b.Top && a.Bottom == b.Bottom && a.Left == b.Left && a.Right == b.Right && a.Shading == b.Shading &&
         a.LeftIndent == b.LeftIndent && a.RightIndent == b.RightIndent;
}

}  // namespace

TBlockLayout::TBlockLayout(const TLayoutContext& context, const TLayoutRequest& request) {
  // Filled before either layout runs: LayOutPlainParagraph reads PixelsPerTwip back for its
  // borders.
  FBlock.Pictures = context.Pictures;
  FBlock.PixelsPerTwip = context.Formats->Px(1);
  FBlock.Start = request.Block.Start;
  FBlock.End = request.Block.Start + request.Block.Length;
  if (RowOf(*context.Document, request.Block.Row))
    TRowLayout(context, FBlock).LayOut(request.Block, request.Above, request.Merges);
  else LayOutPlainParagraph(context, request);
}

void TBlockLayout::LayOutPlainParagraph(const TLayoutContext& context, const TLayoutRequest& request) {
  const TRichDocument& document = *context.Document;
  const TFormatCache& formats = *context.Formats;
  const TViewBlock& block = request.Block;
  const TParaFormat& para = document.ParaFormatAt(block.ParaFormat);
  const TParaFormat* abovePara = PlainParaOf(document, request.Above);
  const TParaFormat* belowPara = PlainParaOf(document, request.Below);
  qreal before = std::max(0.0, formats.Px(ClampTwips(para.SpaceBefore)));
  qreal after = std::max(0.0, formats.Px(ClampTwips(para.SpaceAfter)));
  if (para.ContextualSpace) {
    // Only this paragraph's own space is dropped; the neighbour drops its side when it is laid out
    // itself.
    if (abovePara && abovePara->Style == para.Style) before = 0;
    if (belowPara && belowPara->Style == para.Style) after = 0;
  }
  // The cuts of one paragraph must join without a gap: of three cuts the first keeps the space
  // before, the last the space after, and the middle one neither.
  if (request.Cut.Continues) before = 0;
  if (request.Cut.Continued) after = 0;
  // A cut a line of the one before runs over: nothing of it is drawn here.
  if (request.Cut.Continues && block.Length == 0) {
    // If this is the last cut it still owes the paragraph's space below; in a middle cut, after is
    // already 0.
    FBlock.Height = after;
    return;
  }
  TParagraphPlace place{block.Start, block.Length, block.ParaFormat, 0, before, context.Width};
  place.ContinuesCut = request.Cut.Continues;
  if (!HasFrame(para)) {
    FBlock.Height = before + LayOutParagraph(context, place, FBlock.Paragraphs) + after;
    return;
  }
  TParagraphFrame frame;
  // The frame keeps a pointer into the document's formats, so the format must stay in place for as
  // long as this layout is drawn.
  frame.Format = &para;
  // Of three paragraphs that share a frame, the first has only the top edge, the middle one
  // neither, and the last only the bottom. The cuts of a single paragraph work the same way.
  frame.Top = !request.Cut.Continues && !(abovePara && SameFrame(*abovePara, para));
  frame.Bottom = !request.Cut.Continued && !(belowPara && SameFrame(*belowPara, para));
  const qreal pixelsPerTwip = FBlock.PixelsPerTwip;
  auto room = [&](const TBorder& border) {
    return HasLine(border)
               ? BorderThickness(border, pixelsPerTwip) + formats.Px(std::min<std::int32_t>(border.Space, kMaxTwips))
               : 0.0;
  };
  // The borders stand outside the indents, as far as the view's edge allows; past it the text moves in.
  const qreal width = context.Width;
  const qreal leftIndent = formats.Px(ClampTwips(para.LeftIndent));
  const qreal rightIndent = formats.Px(ClampTwips(para.RightIndent));
  // With room for 10 pixels of border and an indent of 4, the text moves in by 6 and the border
  // lands at 0. With an indent of 20 nothing moves and the border stands at 10.
  const qreal shiftLeft = std::max(0.0, room(para.Left) - leftIndent);
  const qreal shiftRight = std::max(0.0, room(para.Right) - rightIndent);
  qreal y = before;
  const qreal frameTop = y;
  if (frame.Top) y += room(para.Top);
  place.Left = shiftLeft;
  place.Top = y;
  // Only the shifts come off the width here; the indents stay with the paragraph format that place
  // names.
  place.Width = std::max(kMinLineWidth, width - shiftLeft - shiftRight);
  y += LayOutParagraph(context, place, FBlock.Paragraphs);
  if (frame.Bottom) y += room(para.Bottom);
  const qreal frameBottom = y;
  FBlock.Height = y + after;
  const qreal left = std::max(0.0, leftIndent + shiftLeft - room(para.Left));
  const qreal right = std::min(width, width - rightIndent - shiftRight + room(para.Right));
  // An edge that is not drawn reaches the block's own edge, over the space before or after, so
  // that shared frames of neighbouring blocks meet. The rectangle stays at least one pixel wide
  // even when the indents cross.
  frame.Rect = QRectF(QPointF(left, frame.Top ? frameTop : 0),
                      QPointF(std::max(left + 1, right), frame.Bottom ? frameBottom : FBlock.Height));
  frame.Shade = frame.Rect.adjusted(
      BorderThickness(para.Left, pixelsPerTwip), frame.Top ? BorderThickness(para.Top, pixelsPerTwip) : 0,
      -BorderThickness(para.Right, pixelsPerTwip), frame.Bottom ? -BorderThickness(para.Bottom, pixelsPerTwip) : 0);
  FBlock.Frame = frame;
}

void TBlockLayout::Draw(QPainter& painter, QPointF origin, const TSelectionPaint& selection, const QRectF& clip) const {
  DrawBlock(painter, FBlock, origin, selection, clip);
}

// Needs at least one paragraph from FirstOwn on, which CaretRect and LineBounds check before they
// call. The search sees only that tail, so FirstOwn is added back to its index.
const TLaidParagraph& TBlockLayout::ParagraphAt(std::uint32_t pos) const {
  // Copies of merged text from rows above come first; positions are looked up among the rest.
  // A span, not a subrange: clang 14's ranges take no subrange of libstdc++ 12, and the fuzzer builds with it.
  const std::vector<TLaidParagraph>& paragraphs = FBlock.Paragraphs;
  const std::span<const TLaidParagraph> own(paragraphs.data() + FBlock.FirstOwn, paragraphs.size() - FBlock.FirstOwn);
  return paragraphs[FBlock.FirstOwn + IndexAtOrBefore(own, pos, &TLaidParagraph::Start)];
}

std::uint32_t TBlockLayout::HitParagraph(const TLaidParagraph& paragraph, QPointF point) const {
  const QTextLayout& layout = *paragraph.Layout;
  if (layout.lineCount() == 0) return paragraph.Start;
  const QPointF local = point - layout.position();
  // Starts as the last line, which is kept for a point below the text; a point above it stops at
  // the first line.
  QTextLine line = layout.lineAt(layout.lineCount() - 1);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine candidate = layout.lineAt(i);
    if (local.y() < candidate.y() + candidate.height()) {
      line = candidate;
      break;
    }
  }
  const int cursor = line.xToCursor(local.x(), QTextLine::CursorBetweenCharacters);
  return paragraph.Start + static_cast<std::uint32_t>(std::clamp(cursor, 0, static_cast<int>(paragraph.Length)));
}

std::uint32_t TBlockLayout::HitTest(QPointF point) const {
  const std::vector<TLaidParagraph>& paragraphs = FBlock.Paragraphs;
  const std::vector<TCellBox>& boxes = FBlock.Boxes;
  if (paragraphs.empty()) return FBlock.Start;
  if (boxes.empty()) return HitParagraph(paragraphs.front(), point);
  std::size_t box = 0;
  // Relies on the row's own cells coming first in the list, from left to right. The last one that
  // begins at or before the point wins, and a point left of them all gets the first.
  for (std::size_t b = 0; b < boxes.size() && boxes[b].Depth == 1; ++b)
    if (point.x() >= boxes[b].Rect.left()) box = b;
  // Into the nested cell at the point's height, as deep as they go: the one under it, or
  // beside a nested row the nearest of its cells, as across the row's own cells.
  for (std::size_t chosen = box;; box = chosen) {
    for (int b = boxes[box].FirstNested; b < boxes[box].NestedEnd; ++b) {
      const TCellBox& inner = boxes[static_cast<std::size_t>(b)];
      // The range may also hold cells nested deeper, so only direct children are considered at
      // each step. Among those at the point's height, the first is taken whatever its x, then each
      // later one that begins at or before it: with left edges 10, 60 and 110, x 70 picks 60 and x
      // 5 picks 10.
      if (inner.Parent != static_cast<int>(box) || point.y() < inner.Rect.top() || point.y() >= inner.Rect.bottom())
        continue;
      if (chosen == box || point.x() >= inner.Rect.left()) chosen = static_cast<std::size_t>(b);
    }
    if (chosen == box) break;
  }
  const TCellBox& cell = boxes[box];
  if (cell.ParagraphCount == 0) return FBlock.Start;
  // Boxes are compared in block coordinates but the text of a vertical cell is laid out in a
  // turned frame, so the point is turned only after the cell is chosen. CaretRect maps the other
  // way.
  if (cell.Vertical) point = cell.FrameToBox.inverted().map(point);
  // Its own paragraphs, not those of a table nested in it, unless it holds no other.
  const TLaidParagraph* hit = nullptr;
  for (int p = cell.FirstParagraph; p < cell.FirstParagraph + cell.ParagraphCount; ++p) {
    const TLaidParagraph& candidate = paragraphs[static_cast<std::size_t>(p)];
    if (candidate.Box != static_cast<int>(box)) continue;
    // The last paragraph that begins at or above the point wins, which needs them in order from
    // top to bottom; a point above them all gets the first.
    if (!hit || point.y() >= candidate.Layout->position().y()) hit = &candidate;
  }
  return HitParagraph(hit ? *hit : paragraphs[static_cast<std::size_t>(cell.FirstParagraph)], point);
}

QRectF TBlockLayout::CaretRect(std::uint32_t pos) const {
  if (FBlock.Paragraphs.size() <= FBlock.FirstOwn) return QRectF(0, 0, 1, FBlock.Height);
  const TLaidParagraph& paragraph = ParagraphAt(pos);
  const QTextLayout& layout = *paragraph.Layout;
  // The inner min keeps the unsigned subtraction from wrapping. For a paragraph at 100 of length
  // 20, positions 90, 110 and 150 give 0, 10 and 20.
  const int local = static_cast<int>(std::min(pos - std::min(pos, paragraph.Start), paragraph.Length));
  QTextLine line = layout.lineForTextPosition(local);
  if (!line.isValid() && layout.lineCount() > 0) line = layout.lineAt(layout.lineCount() - 1);
  if (!line.isValid()) return QRectF(layout.position(), QSizeF(1, FBlock.Height));
  const QRectF caret(layout.position() + QPointF(line.cursorToX(local), line.y()), QSizeF(1, line.height()));
  if (paragraph.Box >= 0 && !paragraph.Hidden && FBlock.Boxes[static_cast<std::size_t>(paragraph.Box)].Vertical)
    return FBlock.Boxes[static_cast<std::size_t>(paragraph.Box)].FrameToBox.mapRect(caret);
  return caret;
}

std::pair<std::uint32_t, std::uint32_t> TBlockLayout::LineBounds(std::uint32_t pos) const {
  if (FBlock.Paragraphs.size() <= FBlock.FirstOwn) return {FBlock.Start, FBlock.Start};
  const TLaidParagraph& paragraph = ParagraphAt(pos);
  const int local = static_cast<int>(std::min(pos - std::min(pos, paragraph.Start), paragraph.Length));
  const QTextLine line = paragraph.Layout->lineForTextPosition(local);
  if (!line.isValid()) return {paragraph.Start, paragraph.Start + paragraph.Length};
  std::uint32_t end = paragraph.Start + static_cast<std::uint32_t>(line.textStart() + line.textLength());
  // A wrapped line ends before the space it broke at, where the caret shows it.
  const QString& text = paragraph.Layout->text();
  // The paragraph's last line keeps its trailing space. For a paragraph at 100 whose first line is
  // "hello " and wraps, the end goes from 106 to 105.
  if (end < paragraph.Start + paragraph.Length && end > paragraph.Start && text[end - paragraph.Start - 1].isSpace())
    --end;
  return {paragraph.Start + static_cast<std::uint32_t>(line.textStart()), end};
}

std::vector<std::uint32_t> TBlockLayout::LineStarts() const {
  std::vector<std::uint32_t> starts;
  // A row has no single run of lines, so it gives an empty list here, whereas LineTops still gives
  // one entry.
  if (!FBlock.Boxes.empty() || FBlock.Paragraphs.empty()) return starts;
  const TLaidParagraph& paragraph = FBlock.Paragraphs.front();
  for (int i = 0; i < paragraph.Layout->lineCount(); ++i)
    starts.push_back(paragraph.Start + static_cast<std::uint32_t>(paragraph.Layout->lineAt(i).textStart()));
  return starts;
}

std::vector<qreal> TBlockLayout::LineTops() const {
  // The first line's top is 0 and not its real y, so the space and border above the text count as
  // part of that line.
  std::vector<qreal> tops{0};
  if (!FBlock.Boxes.empty() || FBlock.Paragraphs.empty()) return tops;
  const QTextLayout& layout = *FBlock.Paragraphs.front().Layout;
  for (int i = 1; i < layout.lineCount(); ++i) tops.push_back(layout.position().y() + layout.lineAt(i).y());
  return tops;
}
