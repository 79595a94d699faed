#include "richtext/TRowLayout.h"

#include "document/DocumentQueries.h"
#include "richtext/TParagraphLayout.h"
#include "richtext/TTwips.h"

#include <algorithm>
#include <cmath>

namespace {

// A cell shows at most this many characters of one paragraph; the rest stays in
// the text (search and copy see it) but a hostile cell cannot make one layout of
// a whole file.
constexpr std::uint32_t kMaxCellParagraphChars = 65536;
// Paragraphs of one cell past this many are not laid out either.
constexpr int kMaxCellParagraphs = 256;
// Vertical text in a row of no set height runs in lines up to this long (20 inches), so
// that a long cell cannot make a row of a million pixels.
constexpr std::int32_t kMaxTurnedTwips = 28800;

qreal AlignDown(TVertAlign align, qreal spare) {
  return align == TVertAlign::Center ? std::round(spare / 2) : align == TVertAlign::Bottom ? spare : 0;
}

}  // namespace

TRowLayout::TRowLayout(const TLayoutContext& context, TLaidBlock& out)
    : FContext(context),
      FDocument(*context.Document),
      FFormats(*context.Formats),
      FOut(out) {}

void TRowLayout::LayOut(const TViewBlock& block, const TViewBlock* above, const TRowMerges* merges) {
  const TRow& row = FDocument.Rows()[static_cast<std::size_t>(block.Row)];
  const TRowFormat& rowFormat = FDocument.RowFormatAt(row.RowFormat);
  FRowFormat = &rowFormat;
  FMerges = merges;
  const std::vector<TCell>& cells = FDocument.Cells();
  const std::size_t first = std::min<std::size_t>(row.FirstCell, cells.size());
  const std::size_t count = LaidOutCellCount(FDocument, row);
  FRowCells = cells.data() + first;
  if (count == 0) {
    FOut.Height = LayOutParagraph(
        FContext, TParagraphPlace{block.Start, block.Length, block.ParaFormat, 0, 0, FContext.Width}, FOut.Paragraphs);
    return;
  }
  // The row above, if it has a bottom border, already drew this row's top edge.
  if (const TRow* rowAbove = above ? RowOf(FDocument, above->Row) : nullptr)
    FOut.DrawTop = LeavesTopEdge(FDocument.RowFormatAt(rowAbove->RowFormat));

  // Edges first: the row may be shifted (a negative \trleft, centring) before any text is placed.
  const std::vector<TBoxEdge> edges = BoxEdges(rowFormat, count, FFormats, FContext.Width);
  const std::size_t rowBoxes = edges.size();
  std::vector<std::size_t> boxOfCell(count);
  MakeBoxes(edges, count, boxOfCell);
  // Boxes merged over rows take the first row's format and reach above or below the row.
  const std::vector<std::size_t> covered = merges ? ApplyMerges(*merges, rowBoxes) : std::vector<std::size_t>();
  FInsets.resize(rowBoxes);
  for (std::size_t b = 0; b < rowBoxes; ++b)
    FInsets[b] = CellInsets(rowFormat, *FOut.Boxes[b].Format, FOut.Boxes[b].Rect.width(), FFormats);
  const std::vector<qreal> copied = merges ? LayOutMergedText(*merges, covered, rowBoxes) : std::vector<qreal>();
  FOut.FirstOwn = FOut.Paragraphs.size();

  std::vector<qreal> natural = LayOutCellTexts(rowFormat, FRowCells, count, boxOfCell, 0, FInsets, 0, 1);
  natural.resize(rowBoxes);
  for (std::size_t b = 0; b < rowBoxes; ++b)
    if (FOut.Boxes[b].MergedFromAbove) natural[b] = copied[b];
  LayOutVerticalText(count, boxOfCell, edges, natural);

  qreal tallest = 0;
  for (std::size_t b = 0; b < rowBoxes; ++b)
    if (FOut.Boxes[b].MergeSlice < 0) tallest = std::max(tallest, natural[b]);
  FOut.Height = RowHeight(rowFormat, tallest, FFormats);
  FOut.Clipped = FOut.Height < tallest;
  FOut.OwnHeight = FOut.Height;
  if (merges) {
    for (std::size_t b = 0; b < rowBoxes; ++b)
      if (FOut.Boxes[b].MergeSlice >= 0 && !FOut.Boxes[b].MergedFromAbove)
        FOut.SliceNeeds[static_cast<std::size_t>(FOut.Boxes[b].MergeSlice)] = natural[b];
    // The merged boxes reach past the row: what is drawn is cut at its edges.
    if (!merges->Measuring()) {
      if (rowFormat.Height >= 0) FOut.Height = std::max(FOut.Height, merges->Height);
      FOut.Clipped = FOut.Clipped || !merges->Slices.empty();
    }
  }
  FinishRowBoxes(0, rowBoxes, FOut.Height, natural);
  for (std::size_t b = 0; b < FVerticalCells.size(); ++b)
    if (FOut.Boxes[b].Vertical) TurnText(b, FVerticalCells[b], FLaidLength[b], FThickness[b]);
}

void TRowLayout::MakeBoxes(const std::vector<TBoxEdge>& edges, std::size_t count, std::vector<std::size_t>& boxOfCell) {
  for (std::size_t b = 0; b < edges.size(); ++b) {
    TCellBox box;
    box.Rect = QRectF(edges[b].Left, 0, edges[b].Right - edges[b].Left, 0);
    box.Format = box.RowCellFormat = edges[b].Format;
    FOut.Boxes.push_back(box);
    const std::size_t end = b + 1 < edges.size() ? edges[b + 1].FirstCell : count;
    for (std::size_t i = edges[b].FirstCell; i < end; ++i) boxOfCell[i] = b;
  }
}

std::vector<std::size_t> TRowLayout::ApplyMerges(const TRowMerges& merges, std::size_t rowBoxes) {
  FOut.SliceNeeds.assign(merges.Slices.size(), 0);
  std::vector<std::size_t> covered;
  for (std::size_t s = 0; s < merges.Slices.size(); ++s) {
    const TRowMerges::TSlice& slice = merges.Slices[s];
    for (std::size_t b = 0; b < rowBoxes; ++b) {
      TCellBox& box = FOut.Boxes[b];
      if (box.MergeSlice >= 0 || std::abs(box.Rect.left() - slice.Left) >= kSameEdge) continue;
      box.MergeSlice = static_cast<int>(s);
      box.Format = slice.First;
      box.Rect = QRectF(box.Rect.left(), slice.Top, box.Rect.width(), slice.Height);
      box.MergedFromAbove = !slice.Starts;
      if (box.MergedFromAbove && !merges.Measuring() && slice.Cell < FDocument.Cells().size()) covered.push_back(b);
      break;
    }
  }
  return covered;
}

std::vector<qreal> TRowLayout::LayOutMergedText(const TRowMerges& merges, std::vector<std::size_t> covered,
                                                std::size_t rowBoxes) {
  std::vector<qreal> copied(rowBoxes, 0);
  // A box merged from a row above shows that row's text here too, in this row's part of
  // it; those copies come first, in the order of their text.
  auto sliceOf = [&](std::size_t b) -> const TRowMerges::TSlice& {
    return merges.Slices[static_cast<std::size_t>(FOut.Boxes[b].MergeSlice)];
  };
  std::sort(covered.begin(), covered.end(),
            [&](std::size_t a, std::size_t b) { return sliceOf(a).Cell < sliceOf(b).Cell; });
  for (const std::size_t b : covered) {
    const TRowMerges::TSlice& slice = sliceOf(b);
    const TCell& cell = FDocument.Cells()[slice.Cell];
    const std::uint32_t cellEnd =
        std::min<std::uint32_t>(cell.Start + cell.Length, static_cast<std::uint32_t>(FDocument.Text().size()));
    TCellBox& box = FOut.Boxes[b];
    box.FirstParagraph = static_cast<int>(FOut.Paragraphs.size());
    box.FirstNested = static_cast<int>(FOut.Boxes.size());
    const qreal height = LayOutItems(std::min(cell.Start, cellEnd), cellEnd, cell.ParaFormat,
                                     TextArea(b, FInsets[b], slice.Top), static_cast<int>(b), 1);
    FOut.Boxes[b].ParagraphCount = static_cast<int>(FOut.Paragraphs.size()) - FOut.Boxes[b].FirstParagraph;
    FOut.Boxes[b].NestedEnd = static_cast<int>(FOut.Boxes.size());
    copied[b] = FInsets[b].Top + height + FInsets[b].Bottom;
  }
  return copied;
}

TRowLayout::TTextArea TRowLayout::TextArea(std::size_t b, const TInsets& insets, qreal top) const {
  const QRectF& rect = FOut.Boxes[b].Rect;
  return TTextArea{rect.left() + insets.Left, top + insets.Top,
                   std::max(kMinLineWidth, rect.width() - insets.Left - insets.Right)};
}

void TRowLayout::LayOutVerticalText(std::size_t count, const std::vector<std::size_t>& boxOfCell,
                                    const std::vector<TBoxEdge>& edges, std::vector<qreal>& natural) {
  // Vertical text is laid out again in its own frame, in lines as long as the row's set
  // height allows, or unbroken where it has none: that tells how tall the row must be.
  const std::size_t rowBoxes = edges.size();
  for (std::size_t b = 0; b < rowBoxes; ++b) {
    const TCellBox& box = FOut.Boxes[b];
    if (box.Format->Flow == TTextFlow::Horizontal || box.ParagraphCount == 0 || box.HoldsNested()) continue;
    if (FVerticalCells.empty()) {
      FVerticalCells.resize(rowBoxes);
      FLaidLength.resize(rowBoxes);
      FThickness.resize(rowBoxes);
    }
    if (box.MergedFromAbove) {
      FVerticalCells[b].push_back(&FDocument.Cells()[FMerges->Slices[static_cast<std::size_t>(box.MergeSlice)].Cell]);
    } else {
      for (std::size_t i = 0; i < count; ++i)
        if (boxOfCell[i] == b && (i == edges[b].FirstCell || FRowCells[i].Length > 0))
          FVerticalCells[b].push_back(&FRowCells[i]);
    }
    const TInsets& inset = FInsets[b];
    const qreal setHeight = FFormats.Px(std::min(std::abs(ClampTwips(FRowFormat->Height)), kMaxTwips));
    FLaidLength[b] = FRowFormat->Height != 0 && box.MergeSlice < 0
                         ? std::max(kMinLineWidth, setHeight - inset.Top - inset.Bottom)
                         : FFormats.Px(kMaxTurnedTwips);
    FOut.Boxes[b].Vertical = true;
    FThickness[b] = LayOutVertical(b, FVerticalCells[b], FLaidLength[b]);
    const TCellBox& turned = FOut.Boxes[b];
    if (!turned.Vertical) continue;
    qreal longest = 0;
    for (int p = turned.FirstParagraph; p < turned.FirstParagraph + turned.ParagraphCount; ++p) {
      const QTextLayout& layout = *FOut.Paragraphs[static_cast<std::size_t>(p)].Layout;
      for (int l = 0; l < layout.lineCount(); ++l)
        longest = std::max(longest, layout.lineAt(l).x() + layout.lineAt(l).naturalTextWidth());
    }
    natural[b] = inset.Top + std::ceil(longest) + inset.Bottom;
  }
}

std::vector<qreal> TRowLayout::LayOutCellTexts(const TRowFormat& rowFormat, const TCell* cells, std::size_t count,
                                               const std::vector<std::size_t>& boxOfCell, std::size_t firstBox,
                                               const std::vector<TInsets>& insets, qreal top, int depth) {
  std::vector<qreal> contentHeight(insets.size(), 0);
  const std::uint32_t size = static_cast<std::uint32_t>(FDocument.Text().size());
  for (std::size_t i = 0; i < count && (depth == 1 || FNestedWork < kMaxNestedWork); ++i) {
    const TCell& cell = cells[i];
    const TCellFormat& format = CellFormatOf(rowFormat, i);
    const std::size_t b = boxOfCell[i];
    TCellBox& box = FOut.Boxes[b];
    const TInsets& inset = insets[b - firstBox];
    // What a writer leaves in a merged-away cell is empty: it adds no line to the merged one.
    const TCellFormat* own = box.RowCellFormat ? box.RowCellFormat : box.Format;
    if (format.HorzMerge == TMerge::Continue && own != &format && cell.Length == 0) continue;
    if (box.MergedFromAbove) {
      // A cell under a box merged from above keeps its text for the caret, but neither
      // shows it over the merged text nor grows for it.
      const TTextArea area = TextArea(b, inset, top);
      LayOutParagraph(FContext,
                      TParagraphPlace{cell.Start, std::min(cell.Length, kMaxCellParagraphChars), cell.ParaFormat,
                                      area.Left, area.Top, area.Width, static_cast<int>(b)},
                      FOut.Paragraphs);
      FOut.Paragraphs.back().Hidden = true;
      continue;
    }
    if (box.ParagraphCount == 0) {
      box.FirstParagraph = static_cast<int>(FOut.Paragraphs.size());
      box.FirstNested = static_cast<int>(FOut.Boxes.size());
    }
    qreal& height = contentHeight[b - firstBox];
    const std::uint32_t cellEnd = std::min<std::uint32_t>(cell.Start + cell.Length, size);
    height += LayOutItems(std::min(cell.Start, cellEnd), cellEnd, cell.ParaFormat, TextArea(b, inset, top + height),
                          static_cast<int>(b), depth);
    // The boxes may have grown: box is looked up again.
    FOut.Boxes[b].ParagraphCount = static_cast<int>(FOut.Paragraphs.size()) - FOut.Boxes[b].FirstParagraph;
    FOut.Boxes[b].NestedEnd = static_cast<int>(FOut.Boxes.size());
  }
  std::vector<qreal> natural(contentHeight.size());
  for (std::size_t b = 0; b < natural.size(); ++b) natural[b] = insets[b].Top + contentHeight[b] + insets[b].Bottom;
  return natural;
}

qreal TRowLayout::LayOutItems(std::uint32_t from, std::uint32_t to, std::uint32_t paraFormat, TTextArea area, int box,
                              int depth) {
  // A cell holds one paragraph per CR LF inside its extent, each in its own format,
  // and the rows of the tables nested in it, each where one of its paragraphs would begin.
  const QString& text = FDocument.Text();
  const bool nests = !FDocument.NestedRows().empty() && depth < static_cast<int>(TRichDocument::kMaxNestDepth);
  const TRowFormat* rowAbove = nullptr;  // the nested row just above, if the item before was one
  qreal height = 0;
  for (int items = 1; depth == 1 || FNestedWork < kMaxNestedWork; ++items) {
    if (const TNestedRow* row = nests ? FDocument.NestedRowAt(from, static_cast<std::uint32_t>(depth + 1)) : nullptr;
        row && row->Length <= to - from) {
      const bool drawTop = !rowAbove || LeavesTopEdge(*rowAbove);
      height += LayOutNestedRow(*row, area.Left, area.Top + height, area.Width, box, drawTop);
      rowAbove = &FDocument.RowFormatAt(row->RowFormat);
      // The empty paragraph a cell ends with after a table shows nothing, as the office suites show it.
      const std::uint32_t after = row->Start + row->Length;
      if (after + 2 >= to || items >= kMaxCellParagraphs) break;
      from = after + 2;
      continue;
    }
    rowAbove = nullptr;
    const std::uint32_t end = ParagraphEnd(text, from, to);
    const std::uint32_t format = end < to ? FDocument.CellParagraphFormat(end, paraFormat) : paraFormat;
    const TParaFormat& para = FDocument.ParaFormatAt(format);
    height += std::max(0.0, FFormats.Px(ClampTwips(para.SpaceBefore)));
    height += LayOutParagraph(FContext,
                              TParagraphPlace{from, std::min(end - from, kMaxCellParagraphChars), format, area.Left,
                                              area.Top + height, area.Width, box},
                              FOut.Paragraphs);
    if (depth > 1) ++FNestedWork;
    height += std::max(0.0, FFormats.Px(ClampTwips(para.SpaceAfter)));
    if (end >= to || items >= kMaxCellParagraphs) break;
    from = end + 2;
  }
  return height;
}

// A nested row is laid out as an outer one, inside the text of the cell that holds it:
// its \cellx count from that text's left edge, as the office suites place them.
qreal TRowLayout::LayOutNestedRow(const TNestedRow& row, qreal left, qreal top, qreal width, int parent, bool drawTop) {
  const TRowFormat& rowFormat = FDocument.RowFormatAt(row.RowFormat);
  const std::vector<TCell>& cells = FDocument.NestedCells();
  const std::size_t first = std::min<std::size_t>(row.FirstCell, cells.size());
  const std::size_t count = std::min({static_cast<std::size_t>(row.CellCount), cells.size() - first, kMaxRowCells});
  // Its cells count against the budget too: rows of empty cells cost boxes, not paragraphs.
  if (FNestedWork >= kMaxNestedWork) return 0;
  FNestedWork += count;
  const TRowEdges edges = RowEdges(rowFormat, count, FFormats);
  const int depth = FOut.Boxes[static_cast<std::size_t>(parent)].Depth + 1;
  const std::size_t firstBox = FOut.Boxes.size();
  std::vector<std::size_t> boxOfCell(count);
  // It stays inside the cell that holds it: a row set out left of the cell's text moves in.
  const qreal inside = std::max(0.0, -edges.Left);
  qreal prevRight = edges.Left + inside;
  for (std::size_t i = 0; i < count; ++i) {
    const TCellFormat& format = CellFormatOf(rowFormat, i);
    // Nor can a hostile \cellx widen the row.
    const qreal right = std::min(edges.Rights[i] + inside, std::max(width, prevRight + kMinCellWidth));
    if (format.HorzMerge == TMerge::Continue && FOut.Boxes.size() > firstBox) {
      FOut.Boxes.back().Rect.setRight(left + right);
    } else {
      TCellBox box;
      box.Rect = QRectF(left + prevRight, top, right - prevRight, 0);
      box.Format = box.RowCellFormat = &format;
      box.Depth = depth;
      box.Parent = parent;
      box.OpensNestedRow = FOut.Boxes.size() == firstBox;
      box.DrawTop = drawTop;
      FOut.Boxes.push_back(box);
    }
    boxOfCell[i] = FOut.Boxes.size() - 1;
    prevRight = right;
  }
  const qreal shift = AlignShift(rowFormat, width, prevRight);
  const std::size_t lastBox = FOut.Boxes.size();
  std::vector<TInsets> insets(lastBox - firstBox);
  for (std::size_t b = firstBox; b < lastBox; ++b) {
    FOut.Boxes[b].Rect.translate(shift, 0);
    insets[b - firstBox] = CellInsets(rowFormat, *FOut.Boxes[b].Format, FOut.Boxes[b].Rect.width(), FFormats);
  }
  const std::vector<qreal> natural =
      LayOutCellTexts(rowFormat, count > 0 ? &cells[first] : nullptr, count, boxOfCell, firstBox, insets, top, depth);
  // An exact height too small for the text does not cut it here.
  const qreal height =
      RowHeight(rowFormat, natural.empty() ? 0 : *std::max_element(natural.begin(), natural.end()), FFormats);
  FinishRowBoxes(firstBox, lastBox, height, natural);
  return height;
}

qreal TRowLayout::LayOutVertical(std::size_t b, const std::vector<const TCell*>& cells, qreal length) {
  const std::size_t paragraphs = FOut.Paragraphs.size(), boxes = FOut.Boxes.size();
  const std::uint32_t size = static_cast<std::uint32_t>(FDocument.Text().size());
  qreal y = 0;
  for (const TCell* cell : cells) {
    const std::uint32_t cellEnd = std::min<std::uint32_t>(cell->Start + cell->Length, size);
    y += LayOutItems(std::min(cell->Start, cellEnd), cellEnd, cell->ParaFormat, TTextArea{0, y, length},
                     static_cast<int>(b), 1);
  }
  // Into the places of the paragraphs laid out before; a text that does not come out as
  // the same paragraphs (a nested table in it) stays as it was, unturned.
  TCellBox& box = FOut.Boxes[b];
  if (FOut.Boxes.size() == boxes &&
      FOut.Paragraphs.size() - paragraphs == static_cast<std::size_t>(box.ParagraphCount)) {
    for (std::size_t p = 0; p < static_cast<std::size_t>(box.ParagraphCount); ++p)
      FOut.Paragraphs[static_cast<std::size_t>(box.FirstParagraph) + p] = std::move(FOut.Paragraphs[paragraphs + p]);
  } else {
    box.Vertical = false;
  }
  FOut.Paragraphs.resize(paragraphs);
  FOut.Boxes.resize(boxes);
  return y;
}

void TRowLayout::TurnText(std::size_t b, const std::vector<const TCell*>& cells, qreal laidLength, qreal thickness) {
  const TInsets& insets = FInsets[b];
  const QRectF inner =
      FOut.Boxes[b].Rect.marginsRemoved(QMarginsF(insets.Left, insets.Top, insets.Right, insets.Bottom));
  const qreal length = std::max(kMinLineWidth, inner.height());
  // The lines are as long as the box is tall: laid out again where the row came out otherwise.
  if (std::abs(length - laidLength) >= 0.5) thickness = LayOutVertical(b, cells, length);
  TCellBox& box = FOut.Boxes[b];
  // Across the lines the cell's vertical alignment places them: the text's top faces left
  // when it runs up, right when it runs down.
  const qreal across = AlignDown(box.Format->VertAlign, inner.width() - thickness);
  box.FrameToBox = QTransform();
  if (box.Format->Flow == TTextFlow::BottomToTop)
    box.FrameToBox.translate(inner.left(), inner.top() + length).rotate(-90);
  else box.FrameToBox.translate(inner.right(), inner.top()).rotate(90);
  box.FrameToBox.translate(0, std::max(0.0, across));
}

void TRowLayout::FinishRowBoxes(std::size_t first, std::size_t last, qreal height, const std::vector<qreal>& natural) {
  for (std::size_t b = first; b < last; ++b) {
    TCellBox& box = FOut.Boxes[b];
    // A box merged over rows has the height of them all; vertical text is placed by TurnText.
    if (box.MergeSlice < 0) box.Rect.setHeight(height);
    if (box.Vertical) continue;
    const qreal down = AlignDown(box.Format->VertAlign, box.Rect.height() - natural[b - first]);
    if (down > 0) MoveBoxContent(b, down);
  }
}

void TRowLayout::MoveBoxContent(std::size_t b, qreal down) {
  const TCellBox& moved = FOut.Boxes[b];
  for (int p = moved.FirstParagraph; p < moved.FirstParagraph + moved.ParagraphCount; ++p) {
    QTextLayout& layout = *FOut.Paragraphs[static_cast<std::size_t>(p)].Layout;
    layout.setPosition(layout.position() + QPointF(0, down));
  }
  // The cells of the tables nested in it go with it.
  for (int n = moved.FirstNested; n < moved.NestedEnd; ++n)
    FOut.Boxes[static_cast<std::size_t>(n)].Rect.translate(0, down);
}
