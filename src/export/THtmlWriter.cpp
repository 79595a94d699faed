/*
 * Builds a whole HTML page from the selection's items in one pass, appending to a single string.
 * Write walks the items and keeps a table open across neighbouring rows; paragraphs and cells both
 * end in WriteRuns, which turns character formats into inline styles. The styles stand on the
 * elements themselves, so the page needs no style sheet. Indents, spacing, edges and border widths
 * are held in twentieths of a point and divided by 20 for CSS.
 */
#include "export/THtmlWriter.h"

#include "document/DocumentQueries.h"

#include <QStringList>

#include <algorithm>

namespace {

// Stands in for cells past the end of a row format's list. It is bound by reference, so it has to
// outlive the calls that use it.
const TCellFormat kDefaultCell;

// Only the low 24 bits count, padded to six digits: 0xFF gives #0000ff.
QString CssColor(TColorRef color) { return QStringLiteral("#%1").arg(color & 0xFFFFFFu, 6, 16, QChar(u'0')); }

QString HtmlEscaped(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (QChar ch : text) {
    switch (ch.unicode()) {
    case u'&': out += QLatin1String("&amp;"); break;
    case u'<': out += QLatin1String("&lt;"); break;
    case u'>': out += QLatin1String("&gt;"); break;
    case u'"': out += QLatin1String("&quot;"); break;
    case u'\t': out += QLatin1String("&#9;"); break;
    default: out += ch;
    }
  }
  return out;
}

QString CssBorder(const TBorder& border) {
  if (border.Style == TBorderStyle::None) return QStringLiteral("none");
  // Half a point is the least, so a border of width 0 still shows; width 15 gives 0.75pt.
  const double pt = std::max(0.5, border.Width / 20.0);
  const char* style = border.Style == TBorderStyle::Double   ? "double"
                      : border.Style == TBorderStyle::Dotted ? "dotted"
                      : border.Style == TBorderStyle::Dashed ? "dashed"
                                                             : "solid";
  // The width of a CSS double border covers both lines and the gap between them, hence three times
  // the line: 0.75pt becomes 2.25pt.
  const double width = border.Style == TBorderStyle::Thick    ? 2 * pt
                       : border.Style == TBorderStyle::Double ? 3 * pt
                                                              : pt;
  return QStringLiteral("%1pt %2 %3")
      .arg(width)
      .arg(QLatin1String(style))
      .arg(IsAutoColor(border.Color) ? QStringLiteral("#000000") : CssColor(border.Color));
}

const char* CssAlign(TAlign align) {
  switch (align) {
  case TAlign::Center: return "center";
  case TAlign::Right: return "right";
  case TAlign::Justify: return "justify";
  default: return "left";
  }
}

QString ParagraphStyle(const TParaFormat& para) {
  // margin:0 clears the reader's default paragraph spacing. It has to come first, as the one-sided
  // margins added after it override it.
  QString style = QStringLiteral("margin:0;text-align:%1").arg(QLatin1String(CssAlign(para.Align)));
  if (para.LeftIndent) style += QStringLiteral(";margin-left:%1pt").arg(para.LeftIndent / 20.0);
  if (para.RightIndent) style += QStringLiteral(";margin-right:%1pt").arg(para.RightIndent / 20.0);
  if (para.FirstIndent) style += QStringLiteral(";text-indent:%1pt").arg(para.FirstIndent / 20.0);
  if (para.SpaceBefore) style += QStringLiteral(";margin-top:%1pt").arg(para.SpaceBefore / 20.0);
  if (para.SpaceAfter) style += QStringLiteral(";margin-bottom:%1pt").arg(para.SpaceAfter / 20.0);
  return style;
}

// An empty result means the run differs in nothing from the defaults, and WriteRuns then writes no
// span. A font index outside the table gives no font-family, which leaves the face to the reader.
QString RunStyle(const TRichDocument& document, const TCharFormat& f) {
  QStringList style;
  if (f.Font < document.Fonts().size())
    style << QStringLiteral("font-family:'%1'").arg(document.Fonts()[f.Font].Name.toHtmlEscaped());
  if (f.SizeHalfPoints > 0) style << QStringLiteral("font-size:%1pt").arg(f.SizeHalfPoints / 2.0);
  if (f.Bold) style << QStringLiteral("font-weight:bold");
  if (f.Italic) style << QStringLiteral("font-style:italic");
  // Both lines go into one property, since a second text-decoration would replace the first.
  if (f.Underline != TUnderline::None || f.Strike)
    style << QStringLiteral("text-decoration:%1%2")
                 .arg(f.Underline != TUnderline::None ? QStringLiteral("underline ") : QString(),
                      f.Strike ? QStringLiteral("line-through") : QString());
  if (f.Script != TScript::Normal)
    style << QStringLiteral("vertical-align:%1")
                 .arg(f.Script == TScript::Super ? QStringLiteral("super") : QStringLiteral("sub"));
  if (!IsAutoColor(f.Color)) style << QStringLiteral("color:%1").arg(CssColor(f.Color));
  if (!IsAutoColor(f.Background)) style << QStringLiteral("background-color:%1").arg(CssColor(f.Background));
  return style.join(u';');
}

// The style of the cell box from cell c of a row, span cells wide.
QString CellStyle(const TRichDocument& document, const TRowFormat& rowFormat, const TCell& cell, std::uint32_t c,
                  std::uint32_t span) {
  const TCellFormat& format = c < rowFormat.Cells.size() ? rowFormat.Cells[c] : kDefaultCell;
  // A cell starts at the right edge of the one before it. With Left 0 and edges 1440, 2880 and
  // 4320, cell 1 with span 2 runs from 1440 to 4320, which is 144pt.
  const std::int32_t left =
      c == 0 ? rowFormat.Left : (c - 1 < rowFormat.Cells.size() ? rowFormat.Cells[c - 1].RightEdge : 0);
  // A cell the row format doesn't describe is taken as 1440 wide, or 72pt.
  const std::int32_t right =
      c + span - 1 < rowFormat.Cells.size() ? rowFormat.Cells[c + span - 1].RightEdge : left + 1440;
  QString style =
      QStringLiteral("width:%1pt;border-top:%2;border-left:%3;border-bottom:%4;border-right:%5;vertical-align:%6")
          .arg(std::max(1, right - left) / 20.0)
          .arg(CssBorder(format.Top), CssBorder(format.Left), CssBorder(format.Bottom), CssBorder(format.Right))
          .arg(format.VertAlign == TVertAlign::Center   ? QStringLiteral("middle")
               : format.VertAlign == TVertAlign::Bottom ? QStringLiteral("bottom")
                                                        : QStringLiteral("top"));
  if (!IsAutoColor(format.Shading)) style += QStringLiteral(";background-color:%1").arg(CssColor(format.Shading));
  style += QStringLiteral(";text-align:%1").arg(QLatin1String(CssAlign(document.ParaFormatAt(cell.ParaFormat).Align)));
  return style;
}

}  // namespace

void THtmlWriter::WriteRuns(QString& out, std::uint32_t from, std::uint32_t to) const {
  const TRichDocument& document = FSelection.Document();
  const QString& text = document.Text();
  ForEachRunIn(document, from, to, [&](std::uint32_t a, std::uint32_t b, std::size_t r) {
    const QString style = RunStyle(document, document.CharFormatAt(document.Runs()[r].Format));
    const QString escaped = HtmlEscaped(QStringView(text).mid(a, b - a));
    // The two-argument arg fills both places in one pass. Chained calls would search the text
    // already put in, and a document holding "%2" would be changed.
    if (style.isEmpty()) out += escaped;
    else out += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, escaped);
  });
}

void THtmlWriter::WriteParagraphs(QString& out, const TExportSelection::TItem& item) const {
  const TRichDocument& document = FSelection.Document();
  ForEachParagraph(document.Text(), item.From, item.To, [&](std::uint32_t from, std::uint32_t to, bool) {
    out += QStringLiteral("<p style=\"%1\">").arg(ParagraphStyle(document.ParaFormatAt(item.ParaFormat)));
    WriteRuns(out, from, to);
    out += QLatin1String("</p>\n");
  });
}

void THtmlWriter::WriteRow(QString& out, const TExportSelection::TItem& item) const {
  const TRichDocument& document = FSelection.Document();
  const TRow& row = document.Rows()[static_cast<std::size_t>(item.Row)];
  const TRowFormat& rowFormat = document.RowFormatAt(row.RowFormat);
  out += QLatin1String("<tr>");
  for (std::uint32_t c = item.FirstCell; c < item.EndCell; ++c) {
    const TCellFormat& format = c < rowFormat.Cells.size() ? rowFormat.Cells[c] : kDefaultCell;
    // A continued cell is already covered by the colspan of the cell before it. When the selection
    // begins inside a merged range there is no such cell, so the first one is written even if it
    // continues.
    if (format.HorzMerge == TMerge::Continue && c > item.FirstCell) continue;
    // A merged range spans its cells; their width is the whole range's.
    std::uint32_t span = 1;
    // The span stops at the selection's end. If cell 1 begins a range that cells 2 and 3 continue
    // and EndCell is 3, the colspan is 2.
    while (c + span < item.EndCell && c + span < rowFormat.Cells.size() &&
           rowFormat.Cells[c + span].HorzMerge == TMerge::Continue)
      ++span;
    const TCell& cell = document.Cells()[row.FirstCell + c];
    out += QStringLiteral("<td style=\"%1\"%2>")
               .arg(CellStyle(document, rowFormat, cell, c, span),
                    span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(span) : QString());
    ForEachParagraph(document.Text(), cell.Start, cell.Start + cell.Length,
                     [&](std::uint32_t from, std::uint32_t to, bool first) {
                       // The paragraphs share one table cell, so line breaks part them; their
                       // alignment was set once for the cell by CellStyle.
                       if (!first) out += QLatin1String("<br>");
                       WriteRuns(out, from, to);
                     });
    out += QLatin1String("</td>");
  }
  out += QLatin1String("</tr>\n");
}

QString THtmlWriter::Write() const {
  QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n");
  // Whether a table is open. Items in the order row, row, paragraph, row give two tables, the
  // first closed by the paragraph.
  bool inTable = false;
  for (const TExportSelection::TItem& item : FSelection.Items()) {
    if (item.Row < 0) {
      if (inTable) out += QLatin1String("</table>\n");
      inTable = false;
      WriteParagraphs(out, item);
      continue;
    }
    if (!inTable) out += QLatin1String("<table style=\"border-collapse:collapse\">\n");
    inTable = true;
    WriteRow(out, item);
  }
  // A selection ending in a row leaves its table open after the loop.
  if (inTable) out += QLatin1String("</table>\n");
  out += QLatin1String("</body></html>\n");
  return out;
}
