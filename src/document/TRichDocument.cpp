#include "document/TRichDocument.h"

#include "document/LastAtOrBefore.h"
#include "document/TDocumentLimits.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;

// A CR or LF in the text is always half of a paragraph break the tables know of.
// One that comes as a character (\'0d, \u10 in a file) is shown as a space instead.
inline bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

inline std::size_t Mix(std::size_t hash, std::size_t value) { return (hash ^ value) * 0x100000001B3ull + (hash >> 29); }

// The table index takes the low bits, which a multiply alone leaves depending
// on the low bits of the input only: spread every bit over them.
inline std::size_t Final(std::size_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 33);
}

std::size_t HashOf(const TCharFormat& f) {
  std::size_t h = 0xCBF29CE484222325ull;
  h = Mix(h, f.Font | std::size_t(f.SizeHalfPoints) << 16 | std::size_t(f.Bold) << 32 | std::size_t(f.Italic) << 33 |
                 std::size_t(f.Strike) << 34 | std::size_t(f.Underline) << 40 |
                 std::size_t(std::uint8_t(f.Script)) << 48);
  h = Mix(h, f.Color | std::size_t(f.Background) << 32);
  h = Mix(h, std::size_t(f.Caps) | std::size_t(f.SmallCaps) << 1 | std::size_t(f.DoubleStrike) << 2 |
                 std::size_t(f.Effects) << 8 | std::size_t(std::uint16_t(f.Offset)) << 16 |
                 std::size_t(std::uint16_t(f.Expand)) << 32 | std::size_t(f.ScaleX) << 48);
  h = Mix(h, f.UnderlineColor);
  return Final(h);
}

std::size_t HashOf(const TParaFormat& f) {
  std::size_t h = 0xCBF29CE484222325ull;
  h = Mix(h, std::size_t(f.Align) | std::size_t(std::uint32_t(f.LeftIndent)) << 8);
  h = Mix(h, std::uint32_t(f.RightIndent) | std::size_t(std::uint32_t(f.FirstIndent)) << 32);
  h = Mix(h, std::uint32_t(f.SpaceBefore) | std::size_t(std::uint32_t(f.SpaceAfter)) << 32);
  h = Mix(h, std::uint32_t(f.LineSpacing) | std::size_t(f.LineMultiple) << 32 | std::size_t(f.Style) << 40);
  h = Mix(h, std::size_t(f.Top.Style) | std::size_t(f.Bottom.Style) << 8 | std::size_t(f.Left.Style) << 16 |
                 std::size_t(f.Right.Style) << 24 | std::size_t(f.Shading) << 32);
  for (const TTabStop& t : f.Tabs)
    h = Mix(h, std::uint32_t(t.Position) | std::size_t(t.Kind) << 32 | std::size_t(t.Leader) << 40);
  return Final(h);
}

std::size_t HashOf(const TBorder& b) {
  return std::size_t(b.Style) | std::size_t(b.Width) << 8 | std::size_t(b.Color) << 24;
}

std::size_t HashOf(const TRowFormat& f) {
  std::size_t h = 0xCBF29CE484222325ull;
  h = Mix(h, std::uint32_t(f.Left) | std::size_t(std::uint32_t(f.Gap)) << 32);
  h = Mix(h, std::size_t(f.Align) | f.Cells.size() << 8 | std::size_t(std::uint32_t(f.Height)) << 32);
  for (const TCellFormat& c : f.Cells) {
    h = Mix(h, std::uint32_t(c.RightEdge) | std::size_t(c.Shading) << 32);
    h = Mix(h, HashOf(c.Top) ^ HashOf(c.Left) << 1);
    h = Mix(h, HashOf(c.Bottom) ^ HashOf(c.Right) << 1);
    h = Mix(h, std::size_t(c.HorzMerge) | std::size_t(c.VertMerge) << 8 | std::size_t(c.VertAlign) << 16 |
                   std::size_t(c.Flow) << 24);
  }
  return Final(h);
}

// Equal formats share one index. The hashIndex form an open-addressing table kept
// at most half full; it is rebuilt from the table when it is not, which also
// picks up entries placed there without interning (the defaults at index 0).
template <typename T>
std::uint32_t Intern(std::vector<T>& table, std::vector<std::uint32_t>& hashIndex, const T& value) {
  if (hashIndex.size() < 2 * (table.size() + 1)) {
    hashIndex.assign(std::max<std::size_t>(16, std::bit_ceil(4 * (table.size() + 1))), kEmptySlot);
    const std::size_t mask = hashIndex.size() - 1;
    for (std::size_t i = 0; i < table.size(); ++i) {
      std::size_t s = HashOf(table[i]) & mask;
      while (hashIndex[s] != kEmptySlot && !(table[hashIndex[s]] == table[i])) s = (s + 1) & mask;
      if (hashIndex[s] == kEmptySlot) hashIndex[s] = static_cast<std::uint32_t>(i);
    }
  }
  const std::size_t mask = hashIndex.size() - 1;
  std::size_t s = HashOf(value) & mask;
  while (hashIndex[s] != kEmptySlot) {
    if (table[hashIndex[s]] == value) return hashIndex[s];
    s = (s + 1) & mask;
  }
  if (table.size() >= TRichDocument::kMaxFormats) return 0;
  table.push_back(value);
  hashIndex[s] = static_cast<std::uint32_t>(table.size() - 1);
  return hashIndex[s];
}

}  // namespace

TRichDocument::TRichDocument() {
  FCharFormats.push_back(TCharFormat{});
  FParaFormats.push_back(TParaFormat{});
}

std::size_t TRichDocument::RunAt(std::uint32_t pos) const { return IndexAtOrBefore(FRuns, pos, &TRun::Start); }

std::size_t TRichDocument::BlockAt(std::uint32_t pos) const { return IndexAtOrBefore(FBlocks, pos, &TBlock::Start); }

std::uint32_t TRichDocument::CellParagraphFormat(std::uint32_t end, std::uint32_t fallback) const {
  auto it = std::lower_bound(FCellParagraphs.begin(), FCellParagraphs.end(), end,
                             [](const TCellParagraph& p, std::uint32_t e) { return p.End < e; });
  return it != FCellParagraphs.end() && it->End == end ? it->ParaFormat : fallback;
}

const TNestedRow* TRichDocument::NestedRowAt(std::uint32_t pos, std::uint32_t depth) const {
  auto it = std::lower_bound(FNestedRows.begin(), FNestedRows.end(), pos,
                             [](const TNestedRow& r, std::uint32_t at) { return r.Start < at; });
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

QByteArrayView TRichDocument::PictureBytes(const TPicture& picture) const {
  if (picture.DataStart > static_cast<std::uint32_t>(FPictureData.size())) return {};
  const std::uint32_t length =
      std::min<std::uint32_t>(picture.DataLength, static_cast<std::uint32_t>(FPictureData.size()) - picture.DataStart);
  return QByteArrayView(FPictureData.constData() + picture.DataStart, length);
}

std::uint16_t TRichDocument::AddFont(const TFontInfo& font) {
  FFonts.push_back(font);
  return static_cast<std::uint16_t>(FFonts.size() - 1);
}

std::uint32_t TRichDocument::InternCharFormat(const TCharFormat& format) {
  return Intern(FCharFormats, FCharSlots, format);
}

std::uint32_t TRichDocument::InternParaFormat(const TParaFormat& format) {
  return Intern(FParaFormats, FParaSlots, format);
}

std::uint32_t TRichDocument::InternRowFormat(const TRowFormat& format) {
  return Intern(FRowFormats, FRowSlots, format);
}

void TRichDocument::Reserve(std::size_t characters) { FText.reserve(static_cast<qsizetype>(characters)); }

void TRichDocument::OpenBlockIfNeeded(std::uint32_t charFormat) {
  if (FRuns.empty() || FRuns.back().Format != charFormat) {
    if (!FRuns.empty() && FRuns.back().Start == static_cast<std::uint32_t>(FText.size())) {
      FRuns.back().Format = charFormat;  // an empty run is replaced, not kept
    } else {
      FRuns.push_back(TRun{static_cast<std::uint32_t>(FText.size()), charFormat});
    }
  }
  FLastFormat = charFormat;
  if (!FBlockOpen) {
    FBlocks.push_back(TBlock{static_cast<std::uint32_t>(FText.size()), 0, 0, -1});
    FBlockOpen = true;
    FBlockFirstRun = FRuns.size() - 1;
  }
  if (FRowOpen && !FCellOpen) {
    const std::uint32_t first = static_cast<std::uint32_t>(FRows.back().FirstCell);
    if (FCells.size() > first) FText.append(QChar(u'\t'));
    FCells.push_back(TCell{static_cast<std::uint32_t>(FText.size()), 0, 0});
    ++FRows.back().CellCount;
    FCellOpen = true;
    FItemStart = static_cast<std::uint32_t>(FText.size());
  }
  // Only the innermost nested row can be between cells: the others hold it.
  if (!FNest.empty() && !FNest.back().CellOpen) OpenCell();
}

TCell& TRichDocument::OpenCell() {
  TOpenNest& nest = FNest.back();
  if (!nest.Cells.empty()) FText.append(QChar(u'\t'));
  nest.Cells.push_back(TCell{static_cast<std::uint32_t>(FText.size()), 0, 0});
  nest.CellOpen = true;
  FItemStart = static_cast<std::uint32_t>(FText.size());
  return nest.Cells.back();
}

void TRichDocument::NoteIfLong() {
  if (FBlocks.back().Length > kMaxLaidOutParagraphChars || FRuns.size() - FBlockFirstRun > kMaxLaidOutParagraphRuns)
    FLongParagraphs.push_back(static_cast<std::uint32_t>(FBlocks.size() - 1));
}

void TRichDocument::PushSeparator(QStringView sep, std::uint32_t charFormat) {
  if (FRuns.empty()) FRuns.push_back(TRun{static_cast<std::uint32_t>(FText.size()), charFormat});
  FText.append(sep);
}

void TRichDocument::AppendText(QStringView text, std::uint32_t charFormat) {
  if (text.isEmpty()) return;
  OpenBlockIfNeeded(charFormat);
  const qsizetype from = FText.size();
  FText.append(text);
  // No early exit, so the scan vectorises: a break is rare, the text is not.
  bool anyBreak = false;
  for (const QChar c : text) anyBreak |= IsBreak(c.unicode());
  if (!anyBreak) return;
  for (qsizetype i = from; i < FText.size(); ++i) {
    if (IsBreak(FText[i].unicode())) FText[i] = QChar(u' ');
  }
}

void TRichDocument::AppendChar(char16_t ch, std::uint32_t charFormat) {
  OpenBlockIfNeeded(charFormat);
  FText.append(QChar(IsBreak(ch) ? u' ' : ch));
}

void TRichDocument::AppendPicture(TPicture picture, QByteArrayView bytes, std::uint32_t charFormat) {
  OpenBlockIfNeeded(charFormat);
  picture.Position = static_cast<std::uint32_t>(FText.size());
  picture.DataStart = static_cast<std::uint32_t>(FPictureData.size());
  picture.DataLength = 0;
  if (static_cast<std::size_t>(FPictureData.size()) + static_cast<std::size_t>(bytes.size()) <= kMaxPictureBytes) {
    FPictureData.append(bytes);
    picture.DataLength = static_cast<std::uint32_t>(bytes.size());
  }
  FPictures.push_back(picture);
  FText.append(QChar(kObjectChar));
}

void TRichDocument::EnterRow() {
  if (FRowOpen) return;
  if (!FBlockOpen) {
    FBlocks.push_back(TBlock{static_cast<std::uint32_t>(FText.size()), 0, 0, -1});
    FBlockOpen = true;
    FCellOpen = false;
  } else {
    // The paragraph begun so far becomes the row's first cell.
    FCells.push_back(TCell{FBlocks.back().Start, 0, 0});
    FCellOpen = true;
    FItemStart = FBlocks.back().Start;
  }
  FRows.push_back(TRow{0, static_cast<std::uint32_t>(FCells.size() - (FCellOpen ? 1 : 0)), FCellOpen ? 1u : 0u});
  FBlocks.back().Row = static_cast<std::int32_t>(FRows.size() - 1);
  FRowOpen = true;
}

void TRichDocument::EndParagraph(std::uint32_t paraFormat) {
  if (FRowOpen) {
    OpenBlockIfNeeded(FLastFormat);
    FCells.back().ParaFormat = paraFormat;
    if (!FNest.empty()) FNest.back().Cells.back().ParaFormat = paraFormat;
    FCellParagraphs.push_back(TCellParagraph{static_cast<std::uint32_t>(FText.size()), paraFormat});
    PushSeparator(u"\r\n", FLastFormat);
    FItemStart = static_cast<std::uint32_t>(FText.size());
    return;
  }
  if (!FBlockOpen) OpenBlockIfNeeded(FLastFormat);
  TBlock& block = FBlocks.back();
  block.Length = static_cast<std::uint32_t>(FText.size()) - block.Start;
  block.ParaFormat = paraFormat;
  NoteIfLong();
  FBlockOpen = false;
  PushSeparator(u"\r\n", FLastFormat);
}

void TRichDocument::EndCell(std::uint32_t paraFormat) {
  EnterRow();
  CloseNested(0, false, paraFormat);
  OpenBlockIfNeeded(FLastFormat);
  TCell& cell = FCells.back();
  cell.Length = static_cast<std::uint32_t>(FText.size()) - cell.Start;
  cell.ParaFormat = paraFormat;
  FCellOpen = false;
}

void TRichDocument::EndRow(std::uint32_t rowFormat) {
  EnterRow();
  CloseNested(0, false, 0);
  if (FCellOpen) EndCell(FCells.back().ParaFormat);
  TRow& row = FRows.back();
  row.RowFormat = rowFormat;
  TBlock& block = FBlocks.back();
  block.Length = static_cast<std::uint32_t>(FText.size()) - block.Start;
  block.ParaFormat = row.CellCount > 0 ? FCells[row.FirstCell].ParaFormat : 0;
  FBlockOpen = FRowOpen = FCellOpen = false;
  PushSeparator(u"\r\n", FLastFormat);
}

void TRichDocument::NestTo(std::uint32_t depth, std::uint32_t paraFormat) {
  if (!FRowOpen) return;
  const std::size_t levels = std::clamp<std::uint32_t>(depth, 1, kMaxNestDepth) - 1;
  if (FNest.size() > levels) {
    CloseNested(levels, true, paraFormat);
    return;
  }
  while (FNest.size() < levels) {
    OpenBlockIfNeeded(FLastFormat);
    // A nested row is an item of its cell's paragraphs: it begins one.
    if (FItemStart != static_cast<std::uint32_t>(FText.size())) EndParagraph(paraFormat);
    const auto depthOfRow = static_cast<std::uint32_t>(FNest.size() + 2);
    FNestedRows.push_back(TNestedRow{static_cast<std::uint32_t>(FText.size()), 0, kNoItem, 0, 0, depthOfRow});
    FNest.push_back(TOpenNest{static_cast<std::uint32_t>(FNestedRows.size() - 1), {}, false});
  }
}

void TRichDocument::EndNestedCell(std::uint32_t paraFormat) {
  if (FNest.empty()) return;
  OpenBlockIfNeeded(FLastFormat);
  TCell& cell = FNest.back().Cells.back();
  cell.Length = static_cast<std::uint32_t>(FText.size()) - cell.Start;
  cell.ParaFormat = paraFormat;
  FNest.back().CellOpen = false;
}

void TRichDocument::EndNestedRow(std::uint32_t rowFormat) {
  if (FNest.empty()) return;
  FNestedRows[FNest.back().Row].RowFormat = rowFormat;
  CloseNested(FNest.size() - 1, false, 0);
}

// Ends the nested rows past levels. A row ended this way, without its own end,
// takes the format it was given or else the default one.
void TRichDocument::CloseNested(std::size_t levels, bool separate, std::uint32_t paraFormat) {
  if (FNest.size() <= levels) return;
  while (FNest.size() > levels) {
    TOpenNest& nest = FNest.back();
    if (nest.Cells.empty()) OpenCell();
    const auto end = static_cast<std::uint32_t>(FText.size());
    if (nest.CellOpen) nest.Cells.back().Length = end - nest.Cells.back().Start;
    TNestedRow& row = FNestedRows[nest.Row];
    row.Length = end - row.Start;
    if (row.RowFormat == kNoItem) row.RowFormat = InternRowFormat(TRowFormat{});
    row.FirstCell = static_cast<std::uint32_t>(FNestedCells.size());
    row.CellCount = static_cast<std::uint32_t>(nest.Cells.size());
    FNestedCells.insert(FNestedCells.end(), nest.Cells.begin(), nest.Cells.end());
    FNest.pop_back();
    // What follows in the cell that held it needs a paragraph break first.
    FItemStart = kNoItem;
  }
  if (separate) EndParagraph(paraFormat);
}

void TRichDocument::Finish() {
  if (FRowFormats.empty()) FRowFormats.push_back(TRowFormat{});
  Finish(FBlocks.empty() ? 0 : FBlocks.back().ParaFormat, static_cast<std::uint32_t>(FRowFormats.size() - 1));
}

void TRichDocument::Finish(std::uint32_t paraFormat, std::uint32_t rowFormat) {
  if (FRowFormats.empty()) FRowFormats.push_back(TRowFormat{});
  if (FRowOpen) {
    EndRow(std::min<std::uint32_t>(rowFormat, static_cast<std::uint32_t>(FRowFormats.size() - 1)));
    // EndRow left a CR LF for a following block; the last block has none.
    FText.chop(2);
  } else if (FBlockOpen) {
    FBlocks.back().Length = static_cast<std::uint32_t>(FText.size()) - FBlocks.back().Start;
    FBlocks.back().ParaFormat = paraFormat;
    NoteIfLong();
    FBlockOpen = false;
  } else {
    // The text ends with a paragraph break (or is empty): the final paragraph is empty.
    FBlocks.push_back(TBlock{static_cast<std::uint32_t>(FText.size()), 0, paraFormat, -1});
  }
  if (FRuns.empty()) FRuns.push_back(TRun{0, 0});
}

void TRichDocument::Truncate(std::uint32_t maxCharacters) {
  if (static_cast<std::uint32_t>(FText.size()) <= maxCharacters) return;
  std::uint32_t end = maxCharacters;
  // A CR stands only before its LF, so a cut just after one falls inside a break,
  // between blocks or between a cell's paragraphs alike: neither half is kept.
  if (end > 0 && FText[end - 1] == u'\r') --end;
  FText.truncate(end);
  while (FBlocks.size() > 1 && FBlocks.back().Start > end) FBlocks.pop_back();
  while (!FLongParagraphs.empty() && FLongParagraphs.back() >= FBlocks.size()) FLongParagraphs.pop_back();
  if (!FBlocks.empty()) FBlocks.back().Length = end - std::min(end, FBlocks.back().Start);
  while (FRuns.size() > 1 && FRuns.back().Start >= end) FRuns.pop_back();
  while (!FCellParagraphs.empty() && FCellParagraphs.back().End >= end) FCellParagraphs.pop_back();
  while (!FPictures.empty() && FPictures.back().Position >= end) FPictures.pop_back();

  // Rows and cells go with their blocks; the row cut through keeps the cells it still reaches.
  std::size_t rowCount = 0;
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
  for (TNestedRow& row : FNestedRows) {
    const std::uint32_t first = static_cast<std::uint32_t>(cells.size());
    for (std::uint32_t c = row.FirstCell; c < row.FirstCell + row.CellCount; ++c) {
      TCell cell = FNestedCells[c];
      if (cell.Start > end) break;
      cell.Length = std::min(cell.Length, end - cell.Start);
      cells.push_back(cell);
    }
    row.FirstCell = first;
    row.CellCount = static_cast<std::uint32_t>(cells.size()) - first;
    row.Length = std::min(row.Length, end - row.Start);
  }
  FNestedCells.swap(cells);
  FNest.clear();
  FBlockOpen = FRowOpen = FCellOpen = false;
}

namespace {

template <typename TFormat>
const TFormat& EntryOrDefault(const std::vector<TFormat>& table, std::uint32_t index) {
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
const TRowFormat& TRichDocument::RowFormatAt(std::uint32_t index) const { return EntryOrDefault(FRowFormats, index); }
