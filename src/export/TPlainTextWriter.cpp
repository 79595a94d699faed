#include "export/TPlainTextWriter.h"

#include "document/DocumentQueries.h"

#include <algorithm>

void TPlainTextWriter::WriteCell(QString& out, const TCell& cell) const {
  const QString& text = FSelection.Document().Text();
  // A cell's own paragraphs go on one line, as a line break would start a new row;
  // its empty ones (a table writer's closing paragraph) go altogether. Its own tabs,
  // a nested table's cell ends among them, would start new columns: they go as spaces.
  bool any = false;
  ForEachParagraph(text, cell.Start, cell.Start + cell.Length, [&](std::uint32_t from, std::uint32_t to, bool) {
    if (from == to) return;
    if (any) out += u' ';
    const qsizetype at = out.size();
    out += QStringView(text).mid(from, to - from);
    std::replace(out.begin() + at, out.end(), QChar(u'\t'), QChar(u' '));
    any = true;
  });
}

QString TPlainTextWriter::Write(QStringView lineBreak) const {
  const TRichDocument& document = FSelection.Document();
  const QString& text = document.Text();
  const std::vector<TExportSelection::TItem>& items = FSelection.Items();
  QString out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TExportSelection::TItem& item = items[i];
    if (i > 0) out += lineBreak;
    if (item.Row < 0) {
      ForEachParagraph(text, item.From, item.To, [&](std::uint32_t from, std::uint32_t to, bool first) {
        if (!first) out += lineBreak;
        out += QStringView(text).mid(from, to - from);
      });
      continue;
    }
    const TRow& row = document.Rows()[static_cast<std::size_t>(item.Row)];
    for (std::uint32_t c = item.FirstCell; c < item.EndCell; ++c) {
      if (c > item.FirstCell) out += u'\t';
      WriteCell(out, document.Cells()[row.FirstCell + c]);
    }
  }
  if (FSelection.LineBreakAfter() && !items.empty()) out += lineBreak;
  return out;
}
