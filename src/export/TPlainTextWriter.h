#pragma once

#include "export/TExportSelection.h"

#include <QString>

// A selection as plain text, as a spreadsheet pastes it: cells separated by tabs,
// rows and paragraphs by a line break.
class TPlainTextWriter {
public:
  explicit TPlainTextWriter(const TExportSelection& selection) : FSelection(selection) {}
  QString Write(QStringView lineBreak) const;

private:
  // A cell's text on one line.
  void WriteCell(QString& out, const TCell& cell) const;

  const TExportSelection& FSelection;
};
