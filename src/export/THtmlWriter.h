#pragma once

#include "export/TExportSelection.h"

#include <QString>

// A selection as HTML, as a word processor or a spreadsheet pastes it back: paragraphs
// with their alignment and indents, runs with their fonts and colours, rows as a table.
class THtmlWriter {
public:
  explicit THtmlWriter(const TExportSelection& selection) : FSelection(selection) {}
  QString Write() const;

private:
  // The text of [from, to) with its character formats, as spans.
  void WriteRuns(QString& out, std::uint32_t from, std::uint32_t to) const;
  void WriteParagraphs(QString& out, const TExportSelection::TItem& item) const;
  void WriteRow(QString& out, const TExportSelection::TItem& item) const;

  const TExportSelection& FSelection;
};
