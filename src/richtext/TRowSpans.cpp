/*
 * Finds the cell boxes merged over several table rows and works out the place and height of a
 * row's part in them. For drives it: Slices gathers the row's merged boxes through SpanOf, then
 * Height is asked for each row they cover. Height builds on Measure, which lays a row out, and
 * reads other rows through Measure rather than through their Height, so one row's growth never
 * sets off another's. Both results are kept by block number until Reset or until their map is
 * full, and Reset has to come before any other call.
 */
#include "richtext/TRowSpans.h"

#include "document/DocumentQueries.h"

#include <cmath>

namespace {

// Rows measured and heights kept at most; a long scroll through merged rows leaves no more.
constexpr std::size_t kMaxKept = 4096;

}  // namespace

void TRowSpans::Reset(const TBlockLayouter* layouter) {
  FLayouter = layouter;
  FMeasures.clear();
  FHeights.clear();
  FAny = false;
  const TRichDocument* document = layouter->Context().Document;
  if (!document) return;
  // Only Continue counts: a First box with no continuation below it covers a single row, and
  // SpanOf gives no span for that.
  for (const TRowFormat& row : document->RowFormats())
    for (const TCellFormat& cell : row.Cells) FAny = FAny || cell.VertMerge == TMerge::Continue;
}

const TRow* TRowSpans::RowAt(std::size_t block) const {
  const TBlockIndex& blocks = FLayouter->Blocks();
  return block < blocks.Size() ? RowOf(*FLayouter->Context().Document, blocks[block].Row) : nullptr;
}

std::vector<TRowSpans::TBox> TRowSpans::Boxes(std::size_t block) const {
  const TLayoutContext& context = FLayouter->Context();
  // The block must be a row, since the pointer is not checked here; BoxAt and For test RowAt
  // before they get this far.
  const TRow& row = *RowAt(block);
  const TRowFormat& format = context.Document->RowFormatAt(row.RowFormat);
  std::vector<TBox> boxes;
  for (const TBoxEdge& edge :
       BoxEdges(format, LaidOutCellCount(*context.Document, row), *context.Formats, context.Width))
    boxes.push_back(TBox{edge.Left, edge.Format->VertMerge, static_cast<std::uint32_t>(row.FirstCell + edge.FirstCell),
                         edge.Format});
  return boxes;
}

std::optional<TRowSpans::TBox> TRowSpans::BoxAt(std::size_t block, qreal left) const {
  if (!RowAt(block)) return std::nullopt;
  for (const TBox& box : Boxes(block))
    if (std::abs(box.Left - left) < kSameEdge) return box;
  return std::nullopt;
}

std::optional<TRowSpans::TSpan> TRowSpans::SpanOf(std::size_t block, const TBox& box) const {
  TSpan span{block, block, box};
  if (box.Merge == TMerge::None) return std::nullopt;
  // A continued box belongs to the first box above it; a continuation with none within
  // reach is an ordinary cell, as it is in every row below it that finds none either.
  if (box.Merge == TMerge::Continue) {
    bool found = false;
    // Looks up at most 63 rows, which matches the 64 rows counted from the first one below, so
    // looking up and looking down agree on where a long box stops. With First in row 5 and
    // Continue in rows 6 and 7, row 7 steps up twice and gets First 5, Last 7.
    for (std::size_t up = 1; up < kMaxSpanRows && up <= block && !found; ++up) {
      const std::optional<TBox> above = BoxAt(block - up, box.Left);
      if (!above || above->Merge == TMerge::None) return std::nullopt;
      if (above->Merge == TMerge::First) {
        span = TSpan{block - up, block, *above};
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  for (std::size_t below = block + 1; below < span.First + kMaxSpanRows; ++below) {
    const std::optional<TBox> next = BoxAt(below, span.Start.Left);
    if (!next || next->Merge != TMerge::Continue) break;
    span.Last = below;
  }
  if (span.Last == span.First) return std::nullopt;
  return span;
}

TRowMerges TRowSpans::Slices(std::size_t block, std::vector<TSpan>* spans) const {
  TRowMerges merges;
  for (const TBox& box : Boxes(block)) {
    const std::optional<TSpan> span = SpanOf(block, box);
    if (!span) continue;
    TRowMerges::TSlice slice;
    slice.Left = box.Left;
    slice.Cell = span->Start.Cell;
    slice.First = span->Start.Format;
    slice.Starts = span->First == block;
    // Slices and spans are filled together, skipping the same boxes, so index s means the same box
    // in both; For relies on that.
    merges.Slices.push_back(slice);
    if (spans) spans->push_back(*span);
  }
  return merges;
}

TRowSpans::TMeasure TRowSpans::Measure(std::size_t block) {
  if (const auto known = FMeasures.find(block); known != FMeasures.end()) return known->second;
  const TRowMerges merges = Slices(block, nullptr);
  // The slices have no top or height yet, as those come from the row heights this layout helps to
  // find.
  const std::unique_ptr<TBlockLayout> layout =
      FLayouter->LayOut(block, FLayouter->Blocks()[block], TCutSides{}, &merges);
  TMeasure measure{layout->OwnHeight(), {}};
  for (std::size_t s = 0; s < merges.Slices.size(); ++s)
    if (merges.Slices[s].Starts) measure.Needs.emplace_back(merges.Slices[s].Left, layout->SliceNeed(s));
  // The whole map is emptied before the insertion. The measure is returned by value, so a caller's
  // copy outlives this.
  if (FMeasures.size() >= kMaxKept) FMeasures.clear();
  FMeasures.emplace(block, measure);
  return measure;
}

qreal TRowSpans::Height(std::size_t block) {
  if (const auto known = FHeights.find(block); known != FHeights.end()) return known->second;
  qreal height = Measure(block).Own;
  // An exact row height stays: the merged text is cut there.
  if (FLayouter->Context().Document->RowFormatAt(RowAt(block)->RowFormat).Height >= 0) {
    std::vector<TSpan> spans;
    Slices(block, &spans);
    // A box ending here that needs more than its rows above give makes this row taller.
    // Those rows are counted at their own heights, so a row grown for another box only
    // leaves more room than needed.
    for (const TSpan& span : spans) {
      if (span.Last != block) continue;
      qreal need = 0;
      for (const auto& [left, needed] : Measure(span.First).Needs)
        if (std::abs(left - span.Start.Left) < kSameEdge) need = needed;
      // If a box over rows 3 to 5 needs 100 and rows 3 and 4 are 20 and 30 high by themselves, 50
      // is left for row 5, which grows to 50 if its own height is 18.
      for (std::size_t r = span.First; r < block; ++r) need -= Measure(r).Own;
      height = std::max(height, std::ceil(need));
    }
  }
  if (FHeights.size() >= kMaxKept) FHeights.clear();
  FHeights.emplace(block, height);
  return height;
}

std::optional<TRowMerges> TRowSpans::For(std::size_t block) {
  if (!FAny || !RowAt(block)) return std::nullopt;
  std::vector<TSpan> spans;
  TRowMerges merges = Slices(block, &spans);
  if (spans.empty()) return std::nullopt;
  for (std::size_t s = 0; s < spans.size(); ++s) {
    TRowMerges::TSlice& slice = merges.Slices[s];
    // For the middle row of a box whose rows are 20, 30 and 25 high, Top goes down by 20 and
    // Height up by 75, so the slice describes the whole box as seen from this row.
    for (std::size_t r = spans[s].First; r <= spans[s].Last; ++r) {
      const qreal height = Height(r);
      if (r < block) slice.Top -= height;
      slice.Height += height;
    }
  }
  merges.Height = Height(block);
  return merges;
}
