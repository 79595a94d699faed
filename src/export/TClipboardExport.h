#pragma once

#include "export/TExportSelection.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QMimeData;
class TRichView;

// A part of a document as the clipboard carries it: plain text, HTML and RTF, each
// written by its own writer, so that a paste into a spreadsheet or a word processor
// gives back its table.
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
  // Every format, as the clipboard takes them.
  std::unique_ptr<QMimeData> MimeData() const;

  // Makes the view's copies go to the system's clipboard, each flavour written when
  // a reader asks for it (TClipboardMimeData). tell hears, in words for the reader,
  // when a copy goes without some of its flavours.
  static void Install(TRichView& view, std::function<void(const QString& message)> tell = {});

private:
  bool Formatted() const { return !FSelection.Items().empty() && FSelection.Length() <= kMaxFormattedChars; }

  TExportSelection FSelection;
  QString FDefaultFont;
};
