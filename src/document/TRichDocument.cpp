/*
 * Looks up entries by text position and cuts a document to a given length. The lookups are binary
 * searches, so the tables must stay sorted by position. Truncate shortens the text first, then
 * trims each table that refers to it, so that no kept extent reaches past the new end.
 */
#include "document/TRichDocument.h"

#include "document/LastAtOrBefore.h"

#include <algorithm>

// Index 0 is thus the default character and paragraph format, which new runs and blocks refer to
// until given another.
TRichDocument::TRichDocument() {
  FCharFormats.push_back(TCharFormat{});
  FParaFormats.push_back(TParaFormat{});
}

std::size_t TRichDocument::RunAt(std::uint32_t pos) const { return IndexAtOrBefore(FRuns, pos, &TRun::Start); }

std::size_t TRichDocument::BlockAt(std::uint32_t pos) const { return IndexAtOrBefore(FBlocks, pos, &TBlock::Start); }

// Only an exact match counts. With entries ending at 10 and 25, asking for 12 lands on 25 and
// gives fallback, as does a cell's last paragraph, which has no entry.
std::uint32_t TRichDocument::CellParagraphFormat(std::uint32_t end, std::uint32_t fallback) const {
  auto it = std::lower_bound(FCellParagraphs.begin(), FCellParagraphs.end(), end,
                             [](const TCellParagraph& p, std::uint32_t e) { return p.End < e; });
  return it != FCellParagraphs.end() && it->End == end ? it->ParaFormat : fallback;
}

const TNestedRow* TRichDocument::NestedRowAt(std::uint32_t pos, std::uint32_t depth) const {
  auto it = std::lower_bound(FNestedRows.begin(), FNestedRows.end(), pos,
                             [](const TNestedRow& r, std::uint32_t at) { return r.Start < at; });
  // Several rows can share a start, as a row nested in another's first cell begins where that one
  // does; the depth tells them apart.
  for (; it != FNestedRows.end() && it->Start == pos; ++it) {
    if (it->Depth == depth) return &*it;
  }
  return nullptr;
}

const TPicture* TRichDocument::PictureAt(std::uint32_t pos) const {
  auto it = std::lower_bound(FPictures.begin(), FPictures.end(), pos,
                             [](const TPicture& p, std::uint32_t at) { return p.Position < at; });
  return it != FPictures.end() && it->Position == pos ? &*it : nullptr;
}

// The view points into FPictureData without copying, so it must not outlive that data.
QByteArrayView TRichDocument::PictureBytes(const TPicture& picture) const {
  // Checked first, as the subtraction below would wrap for a start past the end. With 100 bytes, a
  // start of 80 and a length of 50 give 20.
  if (picture.DataStart > static_cast<std::uint32_t>(FPictureData.size())) return {};
  const std::uint32_t length =
      std::min<std::uint32_t>(picture.DataLength, static_cast<std::uint32_t>(FPictureData.size()) - picture.DataStart);
  return QByteArrayView(FPictureData.constData() + picture.DataStart, length);
}

// Format tables, fonts and picture bytes are left whole, so the indexes and offsets in the kept
// entries stay valid.
void TRichDocument::Truncate(std::uint32_t maxCharacters) {
  if (static_cast<std::uint32_t>(FText.size()) <= maxCharacters) return;
  std::uint32_t end = maxCharacters;
  // A CR stands only before its LF, so a cut just after one falls inside a break,
  // between blocks or between a cell's paragraphs alike: neither half is kept.
  if (end > 0 && FText[end - 1] == u'\r') --end;
  FText.truncate(end);
  while (FBlocks.size() > 1 && FBlocks.back().Start > end) FBlocks.pop_back();
  while (!FLongParagraphs.empty() && FLongParagraphs.back() >= FBlocks.size()) FLongParagraphs.pop_back();
  // A block that starts right at the cut stays, empty. For 8 characters, CR LF and a second block
  // at 10, a limit of 10 keeps that block with length 0, while a limit of 9 backs up to 8 and
  // drops it.
  if (!FBlocks.empty()) FBlocks.back().Length = end - std::min(end, FBlocks.back().Start);
  while (FRuns.size() > 1 && FRuns.back().Start >= end) FRuns.pop_back();
  while (!FCellParagraphs.empty() && FCellParagraphs.back().End >= end) FCellParagraphs.pop_back();
  while (!FPictures.empty() && FPictures.back().Position >= end) FPictures.pop_back();
  while (!FNotes.empty() && FNotes.back().Note >= end) FNotes.pop_back();

  // Rows and cells go with their blocks; the row cut through keeps the cells it still reaches.
  std::size_t rowCount = 0;
  // The last block that is a row tells how many rows remain, since rows are stored in the order of
  // their blocks.
  for (auto b = FBlocks.rbegin(); b != FBlocks.rend(); ++b) {
    if (b->Row >= 0) {
      rowCount = static_cast<std::size_t>(b->Row) + 1;
      break;
    }
  }
  FRows.resize(std::min(rowCount, FRows.size()));
  if (FRows.empty()) {
    FCells.clear();
  } else {
    TRow& row = FRows.back();
    while (row.CellCount > 0 && FCells[row.FirstCell + row.CellCount - 1].Start > end) --row.CellCount;
    // Cells are stored row by row, so those past the last kept row's belong to dropped rows or
    // were just cut off.
    FCells.resize(row.FirstCell + row.CellCount);
    if (row.CellCount > 0) {
      TCell& cell = FCells.back();
      cell.Length = std::min(cell.Length, end - cell.Start);
    }
  }
  // Nested rows keep what they still reach, as the outer row does; their cells are
  // stored anew, row by row, so none is left without its row.
  while (!FNestedRows.empty() && FNestedRows.back().Start > end) FNestedRows.pop_back();
  std::vector<TCell> cells;
  cells.reserve(FNestedCells.size());
  // Every row is trimmed, not just the last, because a nested row can enclose those after it and
  // be cut as well.
  for (TNestedRow& row : FNestedRows) {
    const std::uint32_t first = static_cast<std::uint32_t>(cells.size());
    for (std::uint32_t c = row.FirstCell; c < row.FirstCell + row.CellCount; ++c) {
      TCell cell = FNestedCells[c];
      // Also keeps the subtraction below from wrapping. With end at 50, cells at 40 (length 5), 46
      // (length 10) and 57 become lengths 5 and 4, and the third is dropped.
      if (cell.Start > end) break;
      cell.Length = std::min(cell.Length, end - cell.Start);
      cells.push_back(cell);
    }
    // Set only after the loop, which still reads the old FirstCell and CellCount.
    row.FirstCell = first;
    row.CellCount = static_cast<std::uint32_t>(cells.size()) - first;
    row.Length = std::min(row.Length, end - row.Start);
  }
  FNestedCells.swap(cells);
}

namespace {

template <typename TFormat>
const TFormat& EntryOrDefault(const std::vector<TFormat>& table, std::uint32_t index) {
  // Static, so that the returned reference stays valid after the call.
  static const TFormat kDefault;
  return index < table.size() ? table[index] : kDefault;
}

}  // namespace

const TCharFormat& TRichDocument::CharFormatAt(std::uint32_t index) const {
  return EntryOrDefault(FCharFormats, index);
}
const TParaFormat& TRichDocument::ParaFormatAt(std::uint32_t index) const {
  return EntryOrDefault(FParaFormats, index);
}
// The constructor adds no row format, so in a new document even index 0 gives the shared default.
const TRowFormat& TRichDocument::RowFormatAt(std::uint32_t index) const { return EntryOrDefault(FRowFormats, index); }
