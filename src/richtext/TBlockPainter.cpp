#include "richtext/TBlockPainter.h"

#include "richtext/TBorderPainter.h"

#include <QPainter>

namespace {

void DrawShading(QPainter& painter, const TLaidBlock& block, QPointF origin) {
  if (block.Frame && !IsAutoColor(block.Frame->Format->Shading))
    painter.fillRect(block.Frame->Shade.translated(origin), TFormatCache::Color(block.Frame->Format->Shading));
  for (const TCellBox& box : block.Boxes)
    if (!IsAutoColor(box.Format->Shading))
      painter.fillRect(box.Rect.translated(origin), TFormatCache::Color(box.Format->Shading));
}

// A selection across cells shows each cell it touches whole, as a band across the row:
// which boxes it touches, their bands drawn; empty when the selection shows as text.
std::vector<bool> DrawWholeCells(QPainter& painter, const TLaidBlock& block, QPointF origin,
                                 const TSelectionPaint& selection) {
  std::vector<bool> whole;
  if (!selection.WholeCells || selection.Start >= selection.End) return whole;
  whole.resize(block.Boxes.size());
  for (std::size_t i = 0; i < block.Boxes.size(); ++i) {
    const TCellBox& box = block.Boxes[i];
    if (box.ParagraphCount == 0) continue;
    const std::uint32_t start = block.Paragraphs[static_cast<std::size_t>(box.FirstParagraph)].Start;
    const TLaidParagraph& last =
        block.Paragraphs[static_cast<std::size_t>(box.FirstParagraph + box.ParagraphCount - 1)];
    const std::uint32_t end = last.Start + last.Length;
    // Closed at both ends: the cell where the selection begins or ends counts even
    // when the caret stands at its very edge, before a right-aligned number.
    whole[i] = start <= selection.End && end >= selection.Start;
    if (whole[i]) painter.fillRect(box.Rect.translated(origin), selection.Background);
  }
  return whole;
}

// What of a paragraph shows selected: the selection's part of it, or all of it in a cell shown whole.
TParagraphPaint PaintOf(const TLaidParagraph& paragraph, const TSelectionPaint& selection,
                        const std::vector<bool>& wholeBox, QColor textColor) {
  TParagraphPaint paint;
  paint.TextColor = textColor;
  paint.Selection = &selection;
  const std::uint32_t end = paragraph.Start + paragraph.Length;
  const bool inCells = !wholeBox.empty() && paragraph.Box >= 0;
  const std::uint32_t a = inCells ? paragraph.Start : std::max(selection.Start, paragraph.Start);
  const std::uint32_t b = inCells ? end : std::min(selection.End, end);
  if (a < b && (!inCells || wholeBox[static_cast<std::size_t>(paragraph.Box)])) {
    paint.SelectedFrom = static_cast<int>(a - paragraph.Start);
    paint.SelectedTo = static_cast<int>(b - paragraph.Start);
  }
  paint.MarkEnd = !inCells && selection.Start <= end && selection.End > end;
  return paint;
}

void DrawParagraphs(QPainter& painter, const TLaidBlock& block, QPointF origin, const TSelectionPaint& selection,
                    const QRectF& clip, QColor textColor, const std::vector<bool>& wholeBox) {
  for (const TLaidParagraph& paragraph : block.Paragraphs) {
    if (paragraph.Hidden) continue;
    TParagraphPaint paint = PaintOf(paragraph, selection, wholeBox, textColor);
    // Vertical text is drawn in its frame, turned into its box and kept inside it.
    const TCellBox* vertical = paragraph.Box >= 0 && block.Boxes[static_cast<std::size_t>(paragraph.Box)].Vertical
                                   ? &block.Boxes[static_cast<std::size_t>(paragraph.Box)]
                                   : nullptr;
    QPointF at = origin;
    // In the turned frame every line is drawn; the painter's clip keeps them in the box.
    paint.Clip = vertical ? QRectF(-1e6, -1e6, 2e6, 2e6) : clip;
    if (vertical) {
      painter.save();
      painter.setClipRect(vertical->Rect.translated(origin), Qt::IntersectClip);
      painter.translate(origin);
      painter.setTransform(vertical->FrameToBox, true);
      at = QPointF();
    }
    DrawParagraph(painter, at, paragraph, paint, *block.Pictures);
    if (vertical) painter.restore();
  }
}

void DrawFrameBorders(QPainter& painter, const TParagraphFrame& frame, QPointF origin, qreal pixelsPerTwip,
                      QColor textColor) {
  const TParaFormat& f = *frame.Format;
  QRectF rect = frame.Rect.translated(origin);
  // A shadow takes the frame's outer column on the right and row at the bottom, in the
  // border's own colour and width, as the office suite draws \brdrsh; the lines stand in from it.
  const TBorder* shadowed = f.Right.Shadow ? &f.Right : f.Bottom.Shadow ? &f.Bottom : nullptr;
  if (shadowed) {
    const qreal s = std::max(1.0, BorderThickness(*shadowed, pixelsPerTwip));
    const QColor color = IsAutoColor(shadowed->Color) ? textColor : TFormatCache::Color(shadowed->Color);
    rect.adjust(0, 0, -s, frame.Bottom ? -s : 0);
    painter.fillRect(QRectF(rect.right(), rect.top() + (frame.Top ? s : 0), s,
                            rect.height() - (frame.Top ? s : 0) + (frame.Bottom ? s : 0)),
                     color);
    if (frame.Bottom) painter.fillRect(QRectF(rect.left() + s, rect.bottom(), rect.width(), s), color);
  }
  DrawBorders(painter, rect,
              TBorderSides{frame.Top ? &f.Top : nullptr, &f.Left, &f.Right, frame.Bottom ? &f.Bottom : nullptr},
              pixelsPerTwip, textColor);
}

void DrawCellBorders(QPainter& painter, const TLaidBlock& block, QPointF origin) {
  for (std::size_t b = 0; b < block.Boxes.size(); ++b) {
    const TCellBox& box = block.Boxes[b];
    // Lines lie inside the cell on its right and bottom edges; the left and top ones are
    // left to the neighbour that already drew that edge, so shared edges stay one line.
    const bool left = b == 0 || box.OpensNestedRow || block.Boxes[b - 1].Format->Right.Style == TBorderStyle::None;
    const bool top = box.Depth == 1 ? block.DrawTop : box.DrawTop;
    // An automatic border takes the text colour the painter came with, even after a
    // dotted side of another colour has changed the pen.
    const QPen saved = painter.pen();
    const TCellFormat& f = *box.Format;
    // A box merged over rows reaches past this one, whose clip leaves only its part of
    // the edges; the bottom edge is the last row's own cell's.
    const TCellFormat& bottom = box.RowCellFormat ? *box.RowCellFormat : f;
    DrawBorders(painter, box.Rect.translated(origin),
                TBorderSides{top ? &f.Top : nullptr, left ? &f.Left : nullptr, &f.Right, &bottom.Bottom, true},
                block.PixelsPerTwip, saved.color());
    painter.setPen(saved);
  }
}

}  // namespace

void DrawBlock(QPainter& painter, const TLaidBlock& block, QPointF origin, const TSelectionPaint& selection,
               const QRectF& clip) {
  const QColor textColor = painter.pen().color();
  if (block.Clipped) {
    painter.save();
    painter.setClipRect(QRectF(QPointF(origin.x() - 1e6, origin.y()), QSizeF(2e6, block.Height)), Qt::IntersectClip);
  }
  DrawShading(painter, block, origin);
  const std::vector<bool> wholeBox = DrawWholeCells(painter, block, origin, selection);
  DrawParagraphs(painter, block, origin, selection, clip, textColor, wholeBox);
  if (block.Frame) DrawFrameBorders(painter, *block.Frame, origin, block.PixelsPerTwip, textColor);
  DrawCellBorders(painter, block, origin);
  if (block.Clipped) painter.restore();
  painter.setPen(textColor);
}
