#pragma once

#include "document/TRichDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// A part of a document as the clipboard carries it: plain text, HTML and RTF, so
// that a paste into a spreadsheet or a word processor gives back its table.
// Within one cell or among plain paragraphs it is the selected text itself; once
// it crosses from one cell to another, every cell it touches goes whole, as the
// view shows it.
class TClipboardExport {
public:
  // Past this many characters only plain text is made: the formats would take
  // many times the text's memory for a copy of a whole chapter.
  static constexpr std::uint32_t kMaxFormattedChars = 1u << 22;

  // defaultFont names the face of text in the window's font (a run without a font of its own).
  TClipboardExport(const TRichDocument& document, std::uint32_t start, std::uint32_t end, QString defaultFont);

  // Cells separated by tabs, rows and paragraphs by lineBreak.
  QString Text(QStringView lineBreak) const;
  // Empty past kMaxFormattedChars.
  QString Html() const;
  QByteArray Rtf() const;

  // The cell holding pos, as an index into the document's cells, or -1.
  static std::int64_t CellAt(const TRichDocument& document, std::uint32_t pos);
  // Whether [start, end) runs from one cell or paragraph into another.
  static bool CrossesCells(const TRichDocument& document, std::uint32_t start, std::uint32_t end);

private:
  // A selected piece of a paragraph (or of a cell's text, when the selection stays
  // in one cell), or the cells [FirstCell, EndCell) of a row taken whole.
  struct TItem {
    std::uint32_t From = 0;
    std::uint32_t To = 0;
    std::uint32_t ParaFormat = 0;
    std::int32_t Row = -1;
    std::uint32_t FirstCell = 0;
    std::uint32_t EndCell = 0;
  };

  // Each run's part of [from, to), with its character format.
  template <typename TVisit>
  void ForEachRun(std::uint32_t from, std::uint32_t to, TVisit&& visit) const;
  // The text of [from, to) with its character formats, as HTML spans or RTF groups.
  void HtmlRuns(QString& out, std::uint32_t from, std::uint32_t to) const;
  void RtfRuns(QByteArray& out, std::uint32_t from, std::uint32_t to, std::vector<TColorRef>& colors) const;
  void RtfParaFormat(QByteArray& out, const TParaFormat& para) const;
  void RtfRow(QByteArray& out, const TItem& item, std::vector<TColorRef>& colors) const;

  const TRichDocument& FDocument;
  QString FDefaultFont;
  std::vector<TItem> FItems;
  bool FLineBreakAfter = false;  // the selection takes the line break after its last block
  bool FFormatted = true;
};
