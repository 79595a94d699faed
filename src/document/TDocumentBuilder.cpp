/*
 * Grows a document by appending to its text while recording where runs, blocks, rows, cells and
 * pictures lie in it. Runs, blocks and cells open lazily: OpenBlockIfNeeded starts what the next
 * character needs, adding the tab that parts two cells. The End methods measure lengths against
 * the current text size, and blocks get their CR LF only after that. Nested rows wait on a stack
 * and hand their cells to the document when they close, inner rows first. Finish closes the last
 * block and resets the builder.
 */
#include "document/TDocumentBuilder.h"

#include "document/TDocumentLimits.h"

#include <algorithm>
#include <utility>

namespace {

// A CR or LF in the text is always half of a paragraph break the tables know of.
// One that comes as a character (\'0d, \u10 in a file) is shown as a space instead.
inline bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

}  // namespace

TDocumentBuilder::TDocumentBuilder() = default;

// Unlike the formats below, fonts are not interned: adding the same font twice gives two indexes.
std::uint16_t TDocumentBuilder::AddFont(const TFontInfo& font) {
  FDoc.FFonts.push_back(font);
  return static_cast<std::uint16_t>(FDoc.FFonts.size() - 1);
}

std::uint32_t TDocumentBuilder::InternCharFormat(const TCharFormat& format) {
  return FCharIndex.Intern(FDoc.FCharFormats, format, TRichDocument::kMaxFormats);
}

std::uint32_t TDocumentBuilder::InternParaFormat(const TParaFormat& format) {
  return FParaIndex.Intern(FDoc.FParaFormats, format, TRichDocument::kMaxFormats);
}

std::uint32_t TDocumentBuilder::InternRowFormat(const TRowFormat& format) {
  return FRowIndex.Intern(FDoc.FRowFormats, format, TRichDocument::kMaxFormats);
}

void TDocumentBuilder::Reserve(std::size_t characters) { FDoc.FText.reserve(static_cast<qsizetype>(characters)); }

// The order matters: the run comes first because the block records the index of the last run, and
// the outer cell comes before a nested one because the nested cell's text lies inside it.
void TDocumentBuilder::OpenBlockIfNeeded(std::uint32_t charFormat) {
  if (FDoc.FRuns.empty() || FDoc.FRuns.back().Format != charFormat) {
    // If the last run starts at 10 and the text is still 10 long, that run covers nothing, so it
    // takes the new format and no two runs share a start.
    if (!FDoc.FRuns.empty() && FDoc.FRuns.back().Start == static_cast<std::uint32_t>(FDoc.FText.size())) {
      FDoc.FRuns.back().Format = charFormat;  // an empty run is replaced, not kept
    } else {
      FDoc.FRuns.push_back(TRun{static_cast<std::uint32_t>(FDoc.FText.size()), charFormat});
    }
  }
  FLastFormat = charFormat;
  if (!FBlockOpen) {
    FDoc.FBlocks.push_back(TBlock{static_cast<std::uint32_t>(FDoc.FText.size()), 0, 0, -1});
    FBlockOpen = true;
    FBlockFirstRun = FDoc.FRuns.size() - 1;
  }
  if (FRowOpen && !FCellOpen) {
    const std::uint32_t first = static_cast<std::uint32_t>(FDoc.FRows.back().FirstCell);
    // The tab goes only between cells, so a row's first cell gets none. It is appended before
    // Start is read and so belongs to no cell.
    if (FDoc.FCells.size() > first) FDoc.FText.append(QChar(u'\t'));
    FDoc.FCells.push_back(TCell{static_cast<std::uint32_t>(FDoc.FText.size()), 0, 0});
    ++FDoc.FRows.back().CellCount;
    FCellOpen = true;
    FItemStart = static_cast<std::uint32_t>(FDoc.FText.size());
  }
  // Only the innermost nested row can be between cells: the others hold it.
  if (!FNest.empty() && !FNest.back().CellOpen) OpenCell();
}

// Needs a nested row on the stack. The reference returned points into that row's cell vector and
// lasts only until another cell is added to it.
TCell& TDocumentBuilder::OpenCell() {
  TOpenNest& nest = FNest.back();
  if (!nest.Cells.empty()) FDoc.FText.append(QChar(u'\t'));
  nest.Cells.push_back(TCell{static_cast<std::uint32_t>(FDoc.FText.size()), 0, 0});
  nest.CellOpen = true;
  FItemStart = static_cast<std::uint32_t>(FDoc.FText.size());
  return nest.Cells.back();
}

// Call it once the block's Length is set and before another block opens, as it reads the last
// block. Rows do not pass through here.
void TDocumentBuilder::NoteIfLong() {
  if (FDoc.FBlocks.back().Length > kMaxLaidOutParagraphChars ||
      FDoc.FRuns.size() - FBlockFirstRun > kMaxLaidOutParagraphRuns)
    FDoc.FLongParagraphs.push_back(static_cast<std::uint32_t>(FDoc.FBlocks.size() - 1));
}

void TDocumentBuilder::PushSeparator(QStringView sep, std::uint32_t charFormat) {
  // A separator joins the run already in force and opens no block or cell; charFormat matters only
  // when there is no run yet.
  if (FDoc.FRuns.empty()) FDoc.FRuns.push_back(TRun{static_cast<std::uint32_t>(FDoc.FText.size()), charFormat});
  FDoc.FText.append(sep);
}

void TDocumentBuilder::AppendText(QStringView text, std::uint32_t charFormat) {
  // Returning before anything opens means empty text cannot create an empty paragraph or cell.
  if (text.isEmpty()) return;
  OpenBlockIfNeeded(charFormat);
  const qsizetype from = FDoc.FText.size();
  FDoc.FText.append(text);
  // No early exit, so the scan vectorises: a break is rare, the text is not.
  bool anyBreak = false;
  for (const QChar c : text) anyBreak |= IsBreak(c.unicode());
  if (!anyBreak) return;
  // Starts at from so that earlier paragraph breaks stay intact. Each break character becomes one
  // space, so a, CR, LF, b keeps its length of 4 and positions do not shift.
  for (qsizetype i = from; i < FDoc.FText.size(); ++i) {
    if (IsBreak(FDoc.FText[i].unicode())) FDoc.FText[i] = QChar(u' ');
  }
}

void TDocumentBuilder::AppendChar(char16_t ch, std::uint32_t charFormat) {
  OpenBlockIfNeeded(charFormat);
  FDoc.FText.append(QChar(IsBreak(ch) ? u' ' : ch));
}

void TDocumentBuilder::AppendPicture(TPicture picture, QByteArrayView bytes, std::uint32_t charFormat) {
  OpenBlockIfNeeded(charFormat);
  // Read only after OpenBlockIfNeeded, which may have appended a tab.
  picture.Position = static_cast<std::uint32_t>(FDoc.FText.size());
  picture.DataStart = static_cast<std::uint32_t>(FDoc.FPictureData.size());
  picture.DataLength = 0;
  // A picture that would take the data past the limit keeps its record and object character, but
  // with DataLength 0.
  if (static_cast<std::size_t>(FDoc.FPictureData.size()) + static_cast<std::size_t>(bytes.size()) <=
      TRichDocument::kMaxPictureBytes) {
    FDoc.FPictureData.append(bytes);
    picture.DataLength = static_cast<std::uint32_t>(bytes.size());
  }
  FDoc.FPictures.push_back(picture);
  FDoc.FText.append(QChar(kObjectChar));
}

void TDocumentBuilder::EnterRow() {
  if (FRowOpen) return;
  if (!FBlockOpen) {
    FDoc.FBlocks.push_back(TBlock{static_cast<std::uint32_t>(FDoc.FText.size()), 0, 0, -1});
    FBlockOpen = true;
    FCellOpen = false;
  } else {
    // The paragraph begun so far becomes the row's first cell.
    FDoc.FCells.push_back(TCell{FDoc.FBlocks.back().Start, 0, 0});
    FCellOpen = true;
    FItemStart = FDoc.FBlocks.back().Start;
  }
  // FirstCell steps back over a cell just adopted: with 6 cells before, adopting a paragraph makes
  // 7 and gives FirstCell 6 and CellCount 1; without one it is 6 and 0.
  FDoc.FRows.push_back(
      TRow{0, static_cast<std::uint32_t>(FDoc.FCells.size() - (FCellOpen ? 1 : 0)), FCellOpen ? 1u : 0u});
  FDoc.FBlocks.back().Row = static_cast<std::int32_t>(FDoc.FRows.size() - 1);
  FRowOpen = true;
}

void TDocumentBuilder::EndParagraph(std::uint32_t paraFormat) { EndParagraph(paraFormat, FLastFormat); }

void TDocumentBuilder::EndParagraph(std::uint32_t paraFormat, std::uint32_t markFormat) {
  if (FRowOpen) {
    OpenBlockIfNeeded(FLastFormat);
    // The format is also left on the cell, outer and innermost nested, so a cell closed later
    // without a format of its own keeps that of its last ended paragraph.
    FDoc.FCells.back().ParaFormat = paraFormat;
    if (!FNest.empty()) FNest.back().Cells.back().ParaFormat = paraFormat;
    // Records the position of the CR, before the separator is added; ParagraphFormatAt looks the
    // format up by that same position.
    FDoc.FCellParagraphs.push_back(TCellParagraph{static_cast<std::uint32_t>(FDoc.FText.size()), paraFormat});
    PushSeparator(u"\r\n", FLastFormat);
    FItemStart = static_cast<std::uint32_t>(FDoc.FText.size());
    return;
  }
  // An empty paragraph is its mark alone: its run takes the mark's format.
  if (!FBlockOpen) OpenBlockIfNeeded(markFormat);
  TBlock& block = FDoc.FBlocks.back();
  // Measured before the separator is appended, so Length leaves out the CR LF.
  block.Length = static_cast<std::uint32_t>(FDoc.FText.size()) - block.Start;
  block.ParaFormat = paraFormat;
  NoteIfLong();
  FBlockOpen = false;
  PushSeparator(u"\r\n", FLastFormat);
}

void TDocumentBuilder::EndCell(std::uint32_t paraFormat) {
  EnterRow();
  CloseNested(0, false, paraFormat);
  // Opens a cell if none is open, so empty cells are kept. Text A, EndCell, EndCell gives A and a
  // tab, with cells at 0 of length 1 and at 2 of length 0.
  OpenBlockIfNeeded(FLastFormat);
  TCell& cell = FDoc.FCells.back();
  cell.Length = static_cast<std::uint32_t>(FDoc.FText.size()) - cell.Start;
  cell.ParaFormat = paraFormat;
  FCellOpen = false;
}

void TDocumentBuilder::EndRow(std::uint32_t rowFormat) {
  EnterRow();
  CloseNested(0, false, 0);
  // Passes the cell's own format back in, because EndCell overwrites it.
  if (FCellOpen) EndCell(FDoc.FCells.back().ParaFormat);
  TRow& row = FDoc.FRows.back();
  row.RowFormat = rowFormat;
  TBlock& block = FDoc.FBlocks.back();
  block.Length = static_cast<std::uint32_t>(FDoc.FText.size()) - block.Start;
  block.ParaFormat = row.CellCount > 0 ? FDoc.FCells[row.FirstCell].ParaFormat : 0;
  FBlockOpen = FRowOpen = FCellOpen = false;
  PushSeparator(u"\r\n", FLastFormat);
}

void TDocumentBuilder::NestTo(std::uint32_t depth, std::uint32_t paraFormat) {
  if (!FRowOpen) return;
  // Depth 1 is the outer row's cell and needs no stack entry, so depth 3 means 2 levels; depth 0
  // is taken as 1.
  const std::size_t levels = std::clamp<std::uint32_t>(depth, 1, TRichDocument::kMaxNestDepth) - 1;
  if (FNest.size() > levels) {
    CloseNested(levels, true, paraFormat);
    return;
  }
  while (FNest.size() < levels) {
    // The cell that will hold the nested row must exist first, since opening it may add a tab and
    // move the row's start.
    OpenBlockIfNeeded(FLastFormat);
    // A nested row is an item of its cell's paragraphs: it begins one.
    if (FItemStart != static_cast<std::uint32_t>(FDoc.FText.size())) EndParagraph(paraFormat);
    const auto depthOfRow = static_cast<std::uint32_t>(FNest.size() + 2);
    // kNoItem marks a format not given yet. The record is added on opening, so an outer row
    // precedes the rows inside it, and the stack keeps its index because the vector may
    // reallocate.
    FDoc.FNestedRows.push_back(TNestedRow{static_cast<std::uint32_t>(FDoc.FText.size()), 0, kNoItem, 0, 0, depthOfRow});
    FNest.push_back(TOpenNest{static_cast<std::uint32_t>(FDoc.FNestedRows.size() - 1), {}, false});
  }
}

void TDocumentBuilder::EndNestedCell(std::uint32_t paraFormat) {
  if (FNest.empty()) return;
  OpenBlockIfNeeded(FLastFormat);
  TCell& cell = FNest.back().Cells.back();
  cell.Length = static_cast<std::uint32_t>(FDoc.FText.size()) - cell.Start;
  cell.ParaFormat = paraFormat;
  FNest.back().CellOpen = false;
}

void TDocumentBuilder::EndNestedRow(std::uint32_t rowFormat) {
  if (FNest.empty()) return;
  // Set before closing, or CloseNested would fill in the default format.
  FDoc.FNestedRows[FNest.back().Row].RowFormat = rowFormat;
  CloseNested(FNest.size() - 1, false, 0);
}

// Ends the nested rows past levels. A row ended this way, without its own end,
// takes the format it was given or else the default one.
void TDocumentBuilder::CloseNested(std::size_t levels, bool separate, std::uint32_t paraFormat) {
  if (FNest.size() <= levels) return;
  while (FNest.size() > levels) {
    TOpenNest& nest = FNest.back();
    // A nested row that never got a cell is given one empty cell.
    if (nest.Cells.empty()) OpenCell();
    const auto end = static_cast<std::uint32_t>(FDoc.FText.size());
    if (nest.CellOpen) nest.Cells.back().Length = end - nest.Cells.back().Start;
    TNestedRow& row = FDoc.FNestedRows[nest.Row];
    row.Length = end - row.Start;
    if (row.RowFormat == kNoItem) row.RowFormat = InternRowFormat(TRowFormat{});
    // Rows inside this one have already stored their cells, so this row's cells land side by side
    // and FirstCell with CellCount describes them.
    row.FirstCell = static_cast<std::uint32_t>(FDoc.FNestedCells.size());
    row.CellCount = static_cast<std::uint32_t>(nest.Cells.size());
    FDoc.FNestedCells.insert(FDoc.FNestedCells.end(), nest.Cells.begin(), nest.Cells.end());
    FNest.pop_back();
    // What follows in the cell that held it needs a paragraph break first.
    FItemStart = kNoItem;
  }
  // One break serves however many levels were closed: going from depth 3 to 1 ends two rows and
  // adds a single CR LF, in the cell that remains open.
  if (separate) EndParagraph(paraFormat);
}

void TDocumentBuilder::AddNote(std::uint32_t mark, std::uint32_t markLength) {
  FDoc.FNotes.push_back(TNoteLink{mark, markLength, static_cast<std::uint32_t>(FDoc.FText.size())});
}

TRichDocument TDocumentBuilder::Finish() {
  // Without an entry here, size() - 1 below would wrap around.
  if (FDoc.FRowFormats.empty()) FDoc.FRowFormats.push_back(TRowFormat{});
  return Finish(FDoc.FBlocks.empty() ? 0 : FDoc.FBlocks.back().ParaFormat,
                static_cast<std::uint32_t>(FDoc.FRowFormats.size() - 1));
}

TRichDocument TDocumentBuilder::Finish(std::uint32_t paraFormat, std::uint32_t rowFormat) {
  if (FDoc.FRowFormats.empty()) FDoc.FRowFormats.push_back(TRowFormat{});
  if (FRowOpen) {
    EndRow(std::min<std::uint32_t>(rowFormat, static_cast<std::uint32_t>(FDoc.FRowFormats.size() - 1)));
    // EndRow left a CR LF for a following block; the last block has none.
    FDoc.FText.chop(2);
  } else if (FBlockOpen) {
    FDoc.FBlocks.back().Length = static_cast<std::uint32_t>(FDoc.FText.size()) - FDoc.FBlocks.back().Start;
    FDoc.FBlocks.back().ParaFormat = paraFormat;
    NoteIfLong();
  } else {
    // The text ends with a paragraph break (or is empty): the final paragraph is empty.
    FDoc.FBlocks.push_back(TBlock{static_cast<std::uint32_t>(FDoc.FText.size()), 0, paraFormat, -1});
  }
  // Even an empty document leaves with one run and one block.
  if (FDoc.FRuns.empty()) FDoc.FRuns.push_back(TRun{0, 0});
  // The formats move out with the document, so the interners' indexes and the open flags must be
  // reset along with it before the builder is used again.
  TRichDocument document = std::move(FDoc);
  *this = TDocumentBuilder();
  return document;
}
