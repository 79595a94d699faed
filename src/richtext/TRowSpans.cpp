#include "richtext/TRowSpans.h"

#include <cmath>

namespace {

// Rows measured and heights kept at most; a long scroll through merged rows leaves no more.
constexpr std::size_t kMaxKept = 4096;
// Edges of one column in rows one below another may differ by rounding.
constexpr qreal kSameEdge = 1.5;

}  // namespace

void TRowSpans::Reset(const TRichDocument* document, const TBlockIndex* blocks, TFormatCache* formats, qreal width) {
  FDocument = document;
  FBlocks = blocks;
  FFormats = formats;
  FWidth = width;
  FMeasures.clear();
  FHeights.clear();
  FAny = false;
  if (!document) return;
  for (const TRowFormat& row : document->RowFormats())
    for (const TCellFormat& cell : row.Cells) FAny = FAny || cell.VertMerge == TMerge::Continue;
}

bool TRowSpans::IsRow(std::size_t block) const {
  if (block >= FBlocks->Size()) return false;
  const std::int32_t row = (*FBlocks)[block].Row;
  return row >= 0 && static_cast<std::size_t>(row) < FDocument->Rows().size();
}

std::vector<TRowSpans::TBox> TRowSpans::Boxes(std::size_t block) const {
  const TRow& row = FDocument->Rows()[static_cast<std::size_t>((*FBlocks)[block].Row)];
  const TRowFormat& format = FDocument->RowFormatAt(row.RowFormat);
  std::vector<TBox> boxes;
  for (const TBlockLayout::TBoxEdge& edge :
       TBlockLayout::BoxEdges(format, TBlockLayout::CellCount(*FDocument, row), *FFormats, FWidth))
    boxes.push_back(TBox{edge.Left, edge.Format->VertMerge, static_cast<std::uint32_t>(row.FirstCell + edge.FirstCell),
                         edge.Format});
  return boxes;
}

std::optional<TRowSpans::TBox> TRowSpans::BoxAt(std::size_t block, qreal left) const {
  if (!IsRow(block)) return std::nullopt;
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
    merges.Slices.push_back(slice);
    if (spans) spans->push_back(*span);
  }
  return merges;
}

TRowSpans::TMeasure TRowSpans::Measure(std::size_t block) {
  if (const auto known = FMeasures.find(block); known != FMeasures.end()) return known->second;
  const TRowMerges merges = Slices(block, nullptr);
  const TBlock above = block > 0 ? (*FBlocks)[block - 1] : TBlock{};
  const TBlock below = block + 1 < FBlocks->Size() ? (*FBlocks)[block + 1] : TBlock{};
  const TBlockLayout layout(*FDocument, (*FBlocks)[block], block > 0 ? &above : nullptr,
                            block + 1 < FBlocks->Size() ? &below : nullptr, *FFormats, FWidth, false, false, &merges);
  TMeasure measure{layout.OwnHeight(), {}};
  for (std::size_t s = 0; s < merges.Slices.size(); ++s)
    if (merges.Slices[s].Starts) measure.Needs.emplace_back(merges.Slices[s].Left, layout.SliceNeed(s));
  if (FMeasures.size() >= kMaxKept) FMeasures.clear();
  FMeasures.emplace(block, measure);
  return measure;
}

qreal TRowSpans::Height(std::size_t block) {
  if (const auto known = FHeights.find(block); known != FHeights.end()) return known->second;
  qreal height = Measure(block).Own;
  const TRow& row = FDocument->Rows()[static_cast<std::size_t>((*FBlocks)[block].Row)];
  // An exact row height stays: the merged text is cut there.
  if (FDocument->RowFormatAt(row.RowFormat).Height >= 0) {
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
      for (std::size_t r = span.First; r < block; ++r) need -= Measure(r).Own;
      height = std::max(height, std::ceil(need));
    }
  }
  if (FHeights.size() >= kMaxKept) FHeights.clear();
  FHeights.emplace(block, height);
  return height;
}

std::optional<TRowMerges> TRowSpans::For(std::size_t block) {
  if (!FAny || !IsRow(block)) return std::nullopt;
  std::vector<TSpan> spans;
  TRowMerges merges = Slices(block, &spans);
  if (spans.empty()) return std::nullopt;
  for (std::size_t s = 0; s < spans.size(); ++s) {
    TRowMerges::TSlice& slice = merges.Slices[s];
    for (std::size_t r = spans[s].First; r <= spans[s].Last; ++r) {
      const qreal height = Height(r);
      if (r < block) slice.Top -= height;
      slice.Height += height;
    }
  }
  merges.Height = Height(block);
  return merges;
}
