#pragma once

#include "document/TDocumentBuilder.h"
#include "document/TRichDocument.h"

#include <QString>
#include <QStringList>

// Small documents built the way the reader builds them.
namespace Fixtures {

// One paragraph per string.
inline TRichDocument Paragraphs(const QStringList& lines) {
  TDocumentBuilder doc;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    doc.AppendText(lines[i], 0);
    if (i + 1 < lines.size()) doc.EndParagraph(0);
  }
  return doc.Finish();
}

// A row format of equal cells, each cellWidth twips wide, with single borders.
inline TRowFormat GridRow(int cells, int cellWidth, TColorRef shading = kAutoColor) {
  TRowFormat row;
  for (int c = 0; c < cells; ++c) {
    TCellFormat cell;
    cell.RightEdge = cellWidth * (c + 1);
    cell.Top = cell.Left = cell.Bottom = cell.Right = TBorder{TBorderStyle::Single, 15, kAutoColor};
    cell.Shading = shading;
    row.Cells.push_back(cell);
  }
  return row;
}

// A table: rows of cell texts; every row has the same grid.
inline void AppendTable(TDocumentBuilder& doc, const QList<QStringList>& rows, int cellWidth = 1440) {
  const std::uint32_t rowFormat = doc.InternRowFormat(GridRow(static_cast<int>(rows.value(0).size()), cellWidth));
  for (const QStringList& cells : rows) {
    for (const QString& cell : cells) {
      doc.AppendText(cell, 0);
      doc.EndCell(0);
    }
    doc.EndRow(rowFormat);
  }
}

// "alpha beta" CR LF, a row "ab" | "cd" | "ef" of 1440-twip cells, CR LF, "omega".
//  0         10 12 14 15 17 18 20 22   27
inline TRichDocument Sample() {
  TDocumentBuilder doc;
  doc.AppendText(u"alpha beta", 0);
  doc.EndParagraph(0);
  AppendTable(doc, {{"ab", "cd", "ef"}});
  doc.AppendText(u"omega", 0);
  return doc.Finish();
}

// n rows of three cells: "word<i>", "<i>", "text of row <i>".
inline TRichDocument BigTable(int n) {
  TDocumentBuilder doc;
  const std::uint32_t rowFormat = doc.InternRowFormat(GridRow(3, 2000));
  for (int i = 0; i < n; ++i) {
    doc.AppendText(QStringLiteral("word%1").arg(i), 0);
    doc.EndCell(0);
    doc.AppendText(QString::number(i), 0);
    doc.EndCell(0);
    doc.AppendText(QStringLiteral("text of row %1").arg(i), 0);
    doc.EndCell(0);
    doc.EndRow(rowFormat);
  }
  return doc.Finish();
}

// One cell holding rows of tables nested to the depth bound, each deepest row of
// cells cells of two paragraphs: a layout of one block multiplied at every level.
inline TRichDocument NestedTables(int rows, int cells) {
  TDocumentBuilder doc;
  doc.EnterRow();
  for (int r = 0; r < rows; ++r) {
    doc.NestTo(TRichDocument::kMaxNestDepth, 0);
    for (int c = 0; c < cells; ++c) {
      doc.AppendChar(u'n', 0);
      doc.EndParagraph(0);
      doc.AppendChar(u'm', 0);
      doc.EndNestedCell(0);
    }
    doc.EndNestedRow(0);
    doc.NestTo(1, 0);
  }
  doc.EndCell(0);
  doc.EndRow(0);
  return doc.Finish();
}

}  // namespace Fixtures
