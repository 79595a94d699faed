#pragma once

#include "document/TFormatInterner.h"
#include "document/TRichDocument.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// Builds a TRichDocument, append only: text, paragraph and cell ends, rows and
// nested rows, pictures, fonts and interned formats. Finish closes what is open
// and hands the document over; what building needed (the open block, the
// nested rows being read, the format tables' hash indexes) stays here and goes
// with the builder.
class TDocumentBuilder {
public:
  TDocumentBuilder();

  // The document so far.
  const QString& Text() const { return FDoc.FText; }
  const std::vector<TFontInfo>& Fonts() const { return FDoc.FFonts; }
  const std::vector<TParaFormat>& ParaFormats() const { return FDoc.FParaFormats; }

  // Formats are interned: equal formats share one index.
  std::uint16_t AddFont(const TFontInfo& font);
  std::uint32_t InternCharFormat(const TCharFormat& format);
  std::uint32_t InternParaFormat(const TParaFormat& format);
  std::uint32_t InternRowFormat(const TRowFormat& format);

  void Reserve(std::size_t characters);
  // Appends text to the open paragraph or cell. Paragraphs end through EndParagraph:
  // a CR or LF passed in is kept as a space, so every CR LF in the text is a break.
  void AppendText(QStringView text, std::uint32_t charFormat);
  void AppendChar(char16_t ch, std::uint32_t charFormat);
  // A note's text begins here, after the body, where a new paragraph begins;
  // its mark in the body is at mark, markLength characters.
  void AddNote(std::uint32_t mark, std::uint32_t markLength);
  // Appends a picture's object character; its Position and data range are set here.
  void AppendPicture(TPicture picture, QByteArrayView bytes, std::uint32_t charFormat);
  // Makes the open block a table row (a plain paragraph already begun becomes its
  // first cell), so that paragraph ends inside the row stay inside its cell.
  void EnterRow();
  // Ends the open paragraph. Inside an open row it ends a paragraph of the open cell.
  void EndParagraph(std::uint32_t paraFormat);
  // The same, with the paragraph mark's character format: an empty paragraph's line
  // is as tall as its mark's font, so its CR LF takes that format.
  void EndParagraph(std::uint32_t paraFormat, std::uint32_t markFormat);
  // Ends the open cell of the open row (opening the row if none is open).
  void EndCell(std::uint32_t paraFormat);
  // Ends the open row. Text after the last EndCell is kept as one more cell.
  void EndRow(std::uint32_t rowFormat);
  // Makes the open cell one of that depth, inside the open row: 1 is the row's
  // own cell, 2 a cell of a table nested in it, and so on. Deeper rows are
  // opened where the open cell's paragraph begins (the paragraph begun so far is
  // ended with paraFormat first); rows deeper than depth are ended, and a CR LF
  // parts them from what follows. Depths past kMaxNestDepth are taken as it.
  void NestTo(std::uint32_t depth, std::uint32_t paraFormat);
  // Ends the open cell of the innermost nested row.
  void EndNestedCell(std::uint32_t paraFormat);
  // Ends the innermost nested row; text after its last cell is kept as one more.
  void EndNestedRow(std::uint32_t rowFormat);
  // 0 outside a row, 1 in an outer row's cell, 2 and on inside nested rows.
  std::uint32_t NestDepth() const { return FRowOpen ? 1 + static_cast<std::uint32_t>(FNest.size()) : 0; }
  bool InRow() const { return FRowOpen; }
  // A paragraph or row has begun and not yet ended.
  bool BlockOpen() const { return FBlockOpen; }

  // Closes whatever is open and gives the document; the builder starts anew.
  // The last paragraph keeps the format of the last block ended, an open row the
  // last row format interned.
  TRichDocument Finish();
  // The same, giving the format of a paragraph still open and of a row still open.
  TRichDocument Finish(std::uint32_t paraFormat, std::uint32_t rowFormat);

private:
  void OpenBlockIfNeeded(std::uint32_t charFormat);
  void PushSeparator(QStringView sep, std::uint32_t charFormat);
  void CloseNested(std::size_t levels, bool separate, std::uint32_t paraFormat);
  TCell& OpenCell();
  // Lists the open plain paragraph, about to end, if it is long.
  void NoteIfLong();

  TRichDocument FDoc;
  TFormatInterner<TCharFormat> FCharIndex;
  TFormatInterner<TParaFormat> FParaIndex;
  TFormatInterner<TRowFormat> FRowIndex;

  // A nested row being read: its record, and its cells until it ends (a deeper
  // row's cells end first, so each row's are stored together when it ends).
  struct TOpenNest {
    std::uint32_t Row = 0;  // index into the document's nested rows
    std::vector<TCell> Cells;
    bool CellOpen = false;
  };
  std::vector<TOpenNest> FNest;  // outermost first
  // Where the open cell's paragraph begins, where a nested row may begin without
  // a break first; kNoItem just after a nested row, which a break must follow.
  static constexpr std::uint32_t kNoItem = 0xFFFFFFFFu;
  std::uint32_t FItemStart = 0;

  bool FBlockOpen = false;  // a paragraph or row has begun and not yet ended
  bool FRowOpen = false;    // the open block is a row
  bool FCellOpen = false;   // the open row has a cell that has begun
  std::uint32_t FLastFormat = 0;
  std::size_t FBlockFirstRun = 0;  // the run holding the open block's start
};
