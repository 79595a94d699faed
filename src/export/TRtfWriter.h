#pragma once

#include "export/TExportSelection.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A selection as RTF, as a word processor pastes it back: its fonts and colours in
// tables of their own, paragraphs with their formats, rows with their cells' edges,
// borders and shading.
class TRtfWriter {
public:
  // defaultFont names the face of text in the window's font (a run without a font of its own).
  TRtfWriter(const TExportSelection& selection, QString defaultFont)
      : FSelection(selection),
        FDefaultFont(std::move(defaultFont)) {}
  QByteArray Write() const;

private:
  // The text of [from, to) with its character formats, as groups.
  void WriteRuns(QByteArray& out, std::uint32_t from, std::uint32_t to, std::vector<TColorRef>& colors) const;
  void WriteParaFormat(QByteArray& out, const TParaFormat& para) const;
  void WriteRow(QByteArray& out, const TExportSelection::TItem& item, std::vector<TColorRef>& colors) const;
  void WriteCellDefinitions(QByteArray& out, const TExportSelection::TItem& item, std::int32_t left,
                            std::vector<TColorRef>& colors) const;
  void WriteHeader(QByteArray& out, const std::vector<TColorRef>& colors) const;

  const TExportSelection& FSelection;
  QString FDefaultFont;
};
