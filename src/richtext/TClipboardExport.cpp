/*
 * Turns a selected range of a rich document into plain text, HTML and RTF for the clipboard. The
 * constructor cuts the selection once into items, each a stretch of text with its paragraph format
 * or a range of a row's cells, and the writers walk that one list, so they agree on what was
 * selected. Formatted output is made only up to a size limit, plain text at any size. HTML and RTF
 * both split text by character format through ForEachRun; RTF writes its body first, since the
 * colours met there make up the table placed ahead of it.
 */
#include "richtext/TClipboardExport.h"

#include "document/LastAtOrBefore.h"

#include <algorithm>
#include <span>

namespace {

// Stands in for the format of a cell past the end of its row format's list.
const TCellFormat kDefaultCell;

// Drops the top byte and pads to six digits, red first: 0x00FF80 gives #00ff80.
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

// RTF text: ASCII as it is, everything else as \uN with a question mark for readers
// that know no Unicode, so Cyrillic survives any of them.
void RtfEscape(QByteArray& out, QStringView text) {
  for (QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == u'\t') {
      // The space ends the control word; without it a letter after the tab would be read as part
      // of the word.
      out += "\\tab ";
    } else if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // Other control characters, a lone CR or LF among them, become a space; in document text the
      // whole CR LF pairs were already taken out by ForEachParagraph.
      out += ' ';
    } else {
      out += "\\u";
      out += QByteArray::number(static_cast<int>(static_cast<std::int16_t>(c)));
      out += '?';
    }
  }
}

// Puts nothing after the number, so the caller must follow it with another control word, a space
// or a punctuation mark before any text.
void RtfWord(QByteArray& out, const char* word, std::int64_t value) {
  out += word;
  out += QByteArray::number(static_cast<qlonglong>(value));
}

// Adds the colour when it is new and never reorders the list, so an index once given out stays
// valid: red, blue, red give 1, 2, 1.
std::uint32_t ColorIndex(std::vector<TColorRef>& colors, TColorRef color) {
  const TColorRef rgb = color & 0xFFFFFFu;
  auto it = std::find(colors.begin(), colors.end(), rgb);
  if (it == colors.end()) {
    colors.push_back(rgb);
    it = colors.end() - 1;
  }
  return static_cast<std::uint32_t>(it - colors.begin()) + 1;  // entry 0 is "auto"
}

// Kinds with no case here, such as triple or wavy, go out as a single line. RtfRow skips sides
// without a line before asking.
const char* RtfBorderStyle(TBorderStyle style) {
  switch (style) {
  case TBorderStyle::Thick: return "\\brdrth";
  case TBorderStyle::Double: return "\\brdrdb";
  case TBorderStyle::Dotted: return "\\brdrdot";
  case TBorderStyle::Dashed: return "\\brdrdash";
  default: return "\\brdrs";
  }
}

QString CssBorder(const TBorder& border) {
  if (border.Style == TBorderStyle::None) return QStringLiteral("none");
  // Twips to points, twenty to one, with half a point as the least: 15 gives 0.75pt, 5 gives
  // 0.5pt.
  const double pt = std::max(0.5, border.Width / 20.0);
  const char* style = border.Style == TBorderStyle::Double   ? "double"
                      : border.Style == TBorderStyle::Dotted ? "dotted"
                      : border.Style == TBorderStyle::Dashed ? "dashed"
                                                             : "solid";
  // A CSS width covers the whole border, so a double one needs room for two strokes and the gap
  // between: 20 twips come out as 3pt.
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

// The paragraphs of a cell's extent: they are separated by CR LF inside it.
template <typename F>
void ForEachParagraph(const QString& text, std::uint32_t from, std::uint32_t to, F each) {
  // Clamps the range to the text, then calls each at least once, even for an empty range. For
  // "ab", CR LF, "cd" it passes (0, 2) and (4, 6); a range ending in CR LF gives an empty last
  // paragraph. A CR whose LF lies at or past to stays in the text.
  to = std::min<std::uint32_t>(to, static_cast<std::uint32_t>(text.size()));
  from = std::min(from, to);
  for (bool first = true;; first = false) {
    std::uint32_t end = from;
    while (end < to && !(text[end] == u'\r' && end + 1 < to && text[end + 1] == u'\n')) ++end;
    each(from, end, first);
    if (end >= to) break;
    // The pair was found wholly below to, so stepping over it can at most reach to.
    from = end + 2;
  }
}

}  // namespace

// Gives an index into the document's whole cell list, not into the row, or -1 when pos is in no
// cell.
std::int64_t TClipboardExport::CellAt(const TRichDocument& document, std::uint32_t pos) {
  if (document.Blocks().empty()) return -1;
  const TBlock& block = document.Blocks()[document.BlockAt(pos)];
  if (block.Row < 0 || static_cast<std::size_t>(block.Row) >= document.Rows().size()) return -1;
  const TRow& row = document.Rows()[static_cast<std::size_t>(block.Row)];
  const std::vector<TCell>& cells = document.Cells();
  const std::size_t first = std::min<std::size_t>(row.FirstCell, cells.size());
  // Widened before adding, so that the sum can't wrap in 32 bits, then cut to the cells that
  // exist.
  const std::size_t last = std::min<std::size_t>(std::size_t{row.FirstCell} + row.CellCount, cells.size());
  // A span, not a subrange: clang 14's ranges take no subrange of libstdc++ 12, and the fuzzer builds with it.
  const std::span<const TCell> rowCells(cells.data() + first, last - first);
  const auto it = LastAtOrBefore(rowCells, pos, &TCell::Start);
  // The end counts as inside, since a caret can stand after the last character: a cell at 10 of
  // length 5 holds 10 to 15.
  if (it == rowCells.end() || pos > it->Start + it->Length) return -1;
  return static_cast<std::int64_t>(first) + (it - rowCells.begin());
}

bool TClipboardExport::CrossesCells(const TRichDocument& document, std::uint32_t start, std::uint32_t end) {
  if (start >= end || document.Blocks().empty()) return false;
  const std::int64_t first = CellAt(document, start), last = CellAt(document, end);
  // CellAt gives -1 outside cells, so a selection with one end in a cell and the other out of it
  // counts as crossing.
  if (first >= 0 || last >= 0) return first != last;
  // With both ends outside cells, rows may still lie between them and then go whole. For plain
  // paragraphs the constructor makes the same items either way.
  return document.BlockAt(start) != document.BlockAt(end);
}

TClipboardExport::TClipboardExport(const TRichDocument& document, std::uint32_t start, std::uint32_t end,
                                   QString defaultFont)
    : FDocument(document),
      FDefaultFont(std::move(defaultFont)) {
  const std::uint32_t size = static_cast<std::uint32_t>(document.Text().size());
  end = std::min(end, size);
  // Leaves the item list empty, for which each writer returns an empty result.
  if (start >= end || document.Blocks().empty()) return;
  // Counts the selection in UTF-16 units as it was given, before it widens to whole cells.
  FFormatted = end - start <= kMaxFormattedChars;
  const bool whole = CrossesCells(document, start, end);
  const std::vector<TBlock>& blocks = document.Blocks();
  const std::size_t last = document.BlockAt(end - 1);
  // A selection ending at the start of a row takes that row's first cell.
  const std::size_t lastRow = whole ? document.BlockAt(end) : last;
  for (std::size_t b = document.BlockAt(start); b <= lastRow; ++b) {
    const TBlock& block = blocks[b];
    const std::uint32_t blockEnd = block.Start + block.Length;
    const bool isRow = block.Row >= 0 && static_cast<std::size_t>(block.Row) < document.Rows().size();
    // The block at end is looked at only for the sake of a row; a paragraph that starts where the
    // selection stops has nothing selected in it.
    if (b > last && !isRow) break;
    if (isRow && whole) {
      // Cells touched by the selection; an empty cell counts when the selection holds its place.
      const TRow& row = document.Rows()[static_cast<std::size_t>(block.Row)];
      // How many of the row's cells exist: a row claiming ten with six left in the list gets six,
      // and a FirstCell past the end gives zero. The writers index cells by FirstCell + c with no
      // check of their own and rely on this.
      const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(
          row.CellCount, document.Cells().size() - std::min<std::size_t>(row.FirstCell, document.Cells().size())));
      TItem item;
      item.Row = block.Row;
      // Starts at count so that the first touched cell can pull it down, while EndCell moves to
      // one past each touched cell: touching cells 1 and 2 of four gives 1 and 3.
      item.FirstCell = count;
      for (std::uint32_t c = 0; c < count; ++c) {
        const TCell& cell = document.Cells()[row.FirstCell + c];
        const std::uint32_t cellEnd = cell.Start + cell.Length;
        // As the view shows it: the cells at both ends count even with the caret at their edge.
        const bool touched = cell.Start <= end && cellEnd >= start;
        if (!touched) continue;
        item.FirstCell = std::min(item.FirstCell, c);
        item.EndCell = c + 1;
      }
      if (item.EndCell > item.FirstCell) FItems.push_back(item);
    } else if (const std::int64_t cell = isRow ? CellAt(document, start) : -1; cell >= 0) {
      // A selection within one cell is copied as text in that cell's paragraph format, without the
      // row around it. If start is in no cell, the row adds nothing here.
      FItems.push_back(TItem{start, end, document.Cells()[static_cast<std::size_t>(cell)].ParaFormat});
    } else if (!isRow) {
      // Cut to the block at both ends: a block from 10 to 30 under a selection from 20 to 50 gives
      // 20 to 30.
      FItems.push_back(TItem{std::max(start, block.Start), std::min(end, blockEnd), block.ParaFormat});
    }
    // Set anew for each block, so the last one handled decides: true when the selection runs on
    // past that block's text, over its closing break.
    FLineBreakAfter = end > blockEnd;
  }
}

// A table comes out as one line for each row with tabs between cells, so A, B over C, D gives "A
// tab B", a break, "C tab D". The caller's lineBreak also replaces the CR LF between paragraphs of
// a text item.
QString TClipboardExport::Text(QStringView lineBreak) const {
  const QString& text = FDocument.Text();
  QString out;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    const TItem& item = FItems[i];
    if (i > 0) out += lineBreak;
    if (item.Row < 0) {
      ForEachParagraph(text, item.From, item.To, [&](std::uint32_t from, std::uint32_t to, bool first) {
        if (!first) out += lineBreak;
        out += QStringView(text).mid(from, to - from);
      });
      continue;
    }
    const TRow& row = FDocument.Rows()[static_cast<std::size_t>(item.Row)];
    for (std::uint32_t c = item.FirstCell; c < item.EndCell; ++c) {
      // Written for empty cells too, so that columns keep their places: 1, empty, 3 has two tabs
      // in a row.
      if (c > item.FirstCell) out += u'\t';
      const TCell& cell = FDocument.Cells()[row.FirstCell + c];
      // A cell's own paragraphs go on one line, as a line break would start a new row;
      // its empty ones (a table writer's closing paragraph) go altogether. Its own tabs,
      // a nested table's cell ends among them, would start new columns: they go as spaces.
      bool any = false;
      ForEachParagraph(text, cell.Start, cell.Start + cell.Length, [&](std::uint32_t from, std::uint32_t to, bool) {
        if (from == to) return;
        if (any) out += u' ';
        // Marks where this piece begins, so that only its own tabs are replaced and the column
        // tabs before it stay.
        const qsizetype at = out.size();
        out += QStringView(text).mid(from, to - from);
        std::replace(out.begin() + at, out.end(), QChar(u'\t'), QChar(u' '));
        any = true;
      });
    }
  }
  if (FLineBreakAfter && !FItems.empty()) out += lineBreak;
  return out;
}

// Visits the parts of [from, to) that share one character format. A run ends where the next one
// starts, the last at to: runs starting at 0, 5 and 12 over the range 3 to 8 give (3, 5) and (5,
// 8). A document without runs gives no visits, and so no text in HTML or RTF.
template <typename TVisit>
void TClipboardExport::ForEachRun(std::uint32_t from, std::uint32_t to, TVisit&& visit) const {
  const std::vector<TRun>& runs = FDocument.Runs();
  if (from >= to || runs.empty()) return;
  for (std::size_t r = FDocument.RunAt(from); r < runs.size() && runs[r].Start < to; ++r) {
    const std::uint32_t a = std::max(runs[r].Start, from);
    const std::uint32_t b = r + 1 < runs.size() ? std::min(runs[r + 1].Start, to) : to;
    // Runs that start at the same place leave nothing between them, and a visit would write an
    // empty span or group.
    if (b <= a) continue;
    visit(a, b, FDocument.CharFormatAt(runs[r].Format));
  }
}

void TClipboardExport::HtmlRuns(QString& out, std::uint32_t from, std::uint32_t to) const {
  const QString& text = FDocument.Text();
  ForEachRun(from, to, [&](std::uint32_t a, std::uint32_t b, const TCharFormat& f) {
    QStringList style;
    if (f.Font < FDocument.Fonts().size())
      style << QStringLiteral("font-family:'%1'").arg(FDocument.Fonts()[f.Font].Name.toHtmlEscaped());
    // Sizes are in half points: 21 gives 10.5pt. Zero writes no size and leaves it to the reader.
    if (f.SizeHalfPoints > 0) style << QStringLiteral("font-size:%1pt").arg(f.SizeHalfPoints / 2.0);
    if (f.Bold) style << QStringLiteral("font-weight:bold");
    if (f.Italic) style << QStringLiteral("font-style:italic");
    // Both lines go in one declaration, because a second text-decoration would replace the first.
    // Every underline kind becomes a plain underline here, while RTF tells them apart.
    if (f.Underline != TUnderline::None || f.Strike)
      style << QStringLiteral("text-decoration:%1%2")
                   .arg(f.Underline != TUnderline::None ? QStringLiteral("underline ") : QString(),
                        f.Strike ? QStringLiteral("line-through") : QString());
    if (f.Script != TScript::Normal)
      style << QStringLiteral("vertical-align:%1")
                   .arg(f.Script == TScript::Super ? QStringLiteral("super") : QStringLiteral("sub"));
    if (!IsAutoColor(f.Color)) style << QStringLiteral("color:%1").arg(CssColor(f.Color));
    if (!IsAutoColor(f.Background)) style << QStringLiteral("background-color:%1").arg(CssColor(f.Background));
    const QString escaped = HtmlEscaped(QStringView(text).mid(a, b - a));
    // Style and text are filled in by one arg call; chained calls would also search what the first
    // had put in, and take a %2 in a font name for a placeholder.
    if (style.isEmpty()) out += escaped;
    else out += QStringLiteral("<span style=\"%1\">%2</span>").arg(style.join(u';'), escaped);
  });
}

QString TClipboardExport::Html() const {
  if (!FFormatted || FItems.empty()) return QString();
  const QString& text = FDocument.Text();
  QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n");
  auto paragraphStyle = [](const TParaFormat& para) {
    // The zero margin must come first: later declarations override it side by side, and sides not
    // named stay at zero instead of the reader's own paragraph spacing. Twips become points, so an
    // indent of 720 is 36pt.
    QString style = QStringLiteral("margin:0;text-align:%1").arg(QLatin1String(CssAlign(para.Align)));
    if (para.LeftIndent) style += QStringLiteral(";margin-left:%1pt").arg(para.LeftIndent / 20.0);
    if (para.RightIndent) style += QStringLiteral(";margin-right:%1pt").arg(para.RightIndent / 20.0);
    if (para.FirstIndent) style += QStringLiteral(";text-indent:%1pt").arg(para.FirstIndent / 20.0);
    if (para.SpaceBefore) style += QStringLiteral(";margin-top:%1pt").arg(para.SpaceBefore / 20.0);
    if (para.SpaceAfter) style += QStringLiteral(";margin-bottom:%1pt").arg(para.SpaceAfter / 20.0);
    return style;
  };
  // Neighbouring rows share one table; a text item closes it, and so does the end of the list.
  bool inTable = false;
  for (const TItem& item : FItems) {
    if (item.Row < 0) {
      if (inTable) out += QLatin1String("</table>\n");
      inTable = false;
      ForEachParagraph(text, item.From, item.To, [&](std::uint32_t from, std::uint32_t to, bool) {
        out += QStringLiteral("<p style=\"%1\">").arg(paragraphStyle(FDocument.ParaFormatAt(item.ParaFormat)));
        HtmlRuns(out, from, to);
        out += QLatin1String("</p>\n");
      });
      continue;
    }
    if (!inTable) out += QLatin1String("<table style=\"border-collapse:collapse\">\n");
    inTable = true;
    const TRow& row = FDocument.Rows()[static_cast<std::size_t>(item.Row)];
    const TRowFormat& rowFormat = FDocument.RowFormatAt(row.RowFormat);
    out += QLatin1String("<tr>");
    for (std::uint32_t c = item.FirstCell; c < item.EndCell; ++c) {
      const TCellFormat& format = c < rowFormat.Cells.size() ? rowFormat.Cells[c] : kDefaultCell;
      // Covered by the colspan of the cell it continues, and its text is left out. The first
      // copied cell is written even so, since the cell it continues was not copied.
      if (format.HorzMerge == TMerge::Continue && c > item.FirstCell) continue;
      // A merged range spans its cells; their width is the whole range's.
      std::uint32_t span = 1;
      // Counts only within the copied cells: a merge of three gives colspan 3, or 2 when the
      // selection stops after the second.
      while (c + span < item.EndCell && c + span < rowFormat.Cells.size() &&
             rowFormat.Cells[c + span].HorzMerge == TMerge::Continue)
        ++span;
      // Formats hold right edges only, so a cell begins where the one before it ends. With the
      // row's left at 0 and edges at 2000 and 5000, the second cell is 3000 twips, or 150pt, wide.
      const std::int32_t left =
          c == 0 ? rowFormat.Left : (c - 1 < rowFormat.Cells.size() ? rowFormat.Cells[c - 1].RightEdge : 0);
      // A cell with no format of its own is made 1440 twips wide, which is one inch.
      const std::int32_t right =
          c + span - 1 < rowFormat.Cells.size() ? rowFormat.Cells[c + span - 1].RightEdge : left + 1440;
      // At least one twip wide, as edges out of order would give a negative width.
      QString style =
          QStringLiteral("width:%1pt;border-top:%2;border-left:%3;border-bottom:%4;border-right:%5;vertical-align:%6")
              .arg(std::max(1, right - left) / 20.0)
              .arg(CssBorder(format.Top), CssBorder(format.Left), CssBorder(format.Bottom), CssBorder(format.Right))
              .arg(format.VertAlign == TVertAlign::Center   ? QStringLiteral("middle")
                   : format.VertAlign == TVertAlign::Bottom ? QStringLiteral("bottom")
                                                            : QStringLiteral("top"));
      if (!IsAutoColor(format.Shading)) style += QStringLiteral(";background-color:%1").arg(CssColor(format.Shading));
      const TCell& cell = FDocument.Cells()[row.FirstCell + c];
      // A cell has one paragraph format: its alignment goes on the td, its indents and spacing are
      // not written, and its paragraphs are parted by br below.
      style +=
          QStringLiteral(";text-align:%1").arg(QLatin1String(CssAlign(FDocument.ParaFormatAt(cell.ParaFormat).Align)));
      out += QStringLiteral("<td style=\"%1\"%2>")
                 .arg(style, span > 1 ? QStringLiteral(" colspan=\"%1\"").arg(span) : QString());
      ForEachParagraph(text, cell.Start, cell.Start + cell.Length,
                       [&](std::uint32_t from, std::uint32_t to, bool first) {
                         if (!first) out += QLatin1String("<br>");
                         HtmlRuns(out, from, to);
                       });
      out += QLatin1String("</td>");
    }
    out += QLatin1String("</tr>\n");
  }
  if (inTable) out += QLatin1String("</table>\n");
  out += QLatin1String("</body></html>\n");
  return out;
}

void TClipboardExport::RtfRuns(QByteArray& out, std::uint32_t from, std::uint32_t to,
                               std::vector<TColorRef>& colors) const {
  const QString& text = FDocument.Text();
  ForEachRun(from, to, [&](std::uint32_t a, std::uint32_t b, const TCharFormat& f) {
    // Each run is a group of its own, so its settings end at the closing brace and need no words
    // to turn them off.
    out += '{';
    // Font 0 is the window's; the document's own follow it.
    RtfWord(out, "\\f", f.Font < FDocument.Fonts().size() ? f.Font + 1 : 0);
    if (f.SizeHalfPoints > 0) RtfWord(out, "\\fs", f.SizeHalfPoints);
    if (f.Bold) out += "\\b";
    if (f.Italic) out += "\\i";
    if (f.Strike) out += "\\strike";
    switch (f.Underline) {
    case TUnderline::None: break;
    case TUnderline::Double: out += "\\uldb"; break;
    case TUnderline::Dotted: out += "\\uld"; break;
    case TUnderline::Dash: out += "\\uldash"; break;
    case TUnderline::Wave: out += "\\ulwave"; break;
    case TUnderline::Thick: out += "\\ulth"; break;
    case TUnderline::Words: out += "\\ulw"; break;
    default: out += "\\ul"; break;
    }
    if (f.Script == TScript::Super) out += "\\super";
    if (f.Script == TScript::Sub) out += "\\sub";
    if (!IsAutoColor(f.Color)) RtfWord(out, "\\cf", ColorIndex(colors, f.Color));
    if (!IsAutoColor(f.Background)) {
      // One index under two words, so that a reader that knows only one of them still shows the
      // background.
      const std::uint32_t index = ColorIndex(colors, f.Background);
      RtfWord(out, "\\chcbpat", index);
      RtfWord(out, "\\highlight", index);
    }
    // Ends the last control word. Without it the text would run into the word: \b before "old"
    // would read as \bold, and \fs24 before "5" as \fs245.
    out += ' ';
    RtfEscape(out, QStringView(text).mid(a, b - a));
    out += '}';
  });
}

void TClipboardExport::RtfParaFormat(QByteArray& out, const TParaFormat& para) const {
  switch (para.Align) {
  case TAlign::Center: out += "\\qc"; break;
  case TAlign::Right: out += "\\qr"; break;
  case TAlign::Justify: out += "\\qj"; break;
  default: out += "\\ql"; break;
  }
  // Zero values are not written, so the caller must have put \pard first, or the previous
  // paragraph's indents and spacing would carry over.
  if (para.LeftIndent) RtfWord(out, "\\li", para.LeftIndent);
  if (para.RightIndent) RtfWord(out, "\\ri", para.RightIndent);
  if (para.FirstIndent) RtfWord(out, "\\fi", para.FirstIndent);
  if (para.SpaceBefore) RtfWord(out, "\\sb", para.SpaceBefore);
  if (para.SpaceAfter) RtfWord(out, "\\sa", para.SpaceAfter);
  // The kind must come before the \tx it applies to; a stop of another kind gets the position
  // alone.
  for (const TTabStop& tab : para.Tabs) {
    if (tab.Kind == TTabKind::Center) out += "\\tqc";
    if (tab.Kind == TTabKind::Right) out += "\\tqr";
    if (tab.Kind == TTabKind::Decimal) out += "\\tqdec";
    RtfWord(out, "\\tx", tab.Position);
  }
  out += ' ';
}

// Defines the row first, from \trowd to a \cellx for each cell, then writes the contents, each
// closed by \cell, and ends with \row. Readers match definitions and contents by position, so both
// loops must cover the same cells in the same order.
void TClipboardExport::RtfRow(QByteArray& out, const TItem& item, std::vector<TColorRef>& colors) const {
  const TRow& row = FDocument.Rows()[static_cast<std::size_t>(item.Row)];
  const TRowFormat& format = FDocument.RowFormatAt(row.RowFormat);
  out += "\\trowd";
  RtfWord(out, "\\trgaph", format.Gap);
  // A row taken from its second cell on starts where that cell did.
  const std::int32_t left = item.FirstCell == 0                        ? format.Left
                            : item.FirstCell - 1 < format.Cells.size() ? format.Cells[item.FirstCell - 1].RightEdge
                                                                       : format.Left;
  RtfWord(out, "\\trleft", left);
  if (format.Align == TAlign::Center) out += "\\trqc";
  if (format.Align == TAlign::Right) out += "\\trqr";
  if (format.Header) out += "\\trhdr";
  std::int32_t edge = left;
  for (std::uint32_t c = item.FirstCell; c < item.EndCell; ++c) {
    const TCellFormat& cell = c < format.Cells.size() ? format.Cells[c] : kDefaultCell;
    // All that describes a cell has to come before its \cellx, which closes the definition.
    if (cell.VertMerge == TMerge::First) out += "\\clvmgf";
    if (cell.VertMerge == TMerge::Continue) out += "\\clvmrg";
    if (cell.HorzMerge == TMerge::First) out += "\\clmgf";
    // As in HTML, a first copied cell that continues a merge goes out as an ordinary cell, because
    // its start is not in the copy.
    if (cell.HorzMerge == TMerge::Continue && c > item.FirstCell) out += "\\clmrg";
    if (cell.VertAlign == TVertAlign::Center) out += "\\clvertalc";
    if (cell.VertAlign == TVertAlign::Bottom) out += "\\clvertalb";
    // Each side word chooses the edge that the style, width and colour after it apply to, so it
    // must lead them.
    const std::pair<const char*, const TBorder*> sides[] = {
        {"\\clbrdrt", &cell.Top}, {"\\clbrdrl", &cell.Left}, {"\\clbrdrb", &cell.Bottom}, {"\\clbrdrr", &cell.Right}};
    for (const auto& [word, border] : sides) {
      if (border->Style == TBorderStyle::None) continue;
      out += word;
      out += RtfBorderStyle(border->Style);
      RtfWord(out, "\\brdrw", border->Width);
      if (!IsAutoColor(border->Color)) RtfWord(out, "\\brdrcf", ColorIndex(colors, border->Color));
    }
    if (!IsAutoColor(cell.Shading)) RtfWord(out, "\\clcbpat", ColorIndex(colors, cell.Shading));
    // Edges are absolute positions, not widths, so they need no shift when the row is copied from
    // a later cell. Cells without a format each go an inch further: after 5000 come 6440 and 7880.
    edge = c < format.Cells.size() ? cell.RightEdge : edge + 1440;
    RtfWord(out, "\\cellx", edge);
  }
  out += '\n';
  const QString& text = FDocument.Text();
  for (std::uint32_t c = item.FirstCell; c < item.EndCell; ++c) {
    const TCell& cell = FDocument.Cells()[row.FirstCell + c];
    ForEachParagraph(text, cell.Start, cell.Start + cell.Length, [&](std::uint32_t from, std::uint32_t to, bool first) {
      // Stands between paragraphs only, as \cell closes the last one.
      if (!first) out += "\\par";
      // Since \pard also clears \intbl, each paragraph must set it again to stay in the table.
      out += "\\pard\\intbl";
      RtfParaFormat(out, FDocument.ParaFormatAt(cell.ParaFormat));
      RtfRuns(out, from, to, colors);
    });
    out += "\\cell\n";
  }
  out += "\\row\n";
}

QByteArray TClipboardExport::Rtf() const {
  if (!FFormatted || FItems.empty()) return QByteArray();
  std::vector<TColorRef> colors;
  QByteArray body;
  const QString& text = FDocument.Text();
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    const TItem& item = FItems[i];
    if (item.Row >= 0) {
      RtfRow(body, item, colors);
      continue;
    }
    ForEachParagraph(text, item.From, item.To, [&](std::uint32_t from, std::uint32_t to, bool first) {
      if (!first) body += "\\par\n";
      // Drops the paragraph and character settings left from before; after a row this is also what
      // takes the text out of the table.
      body += "\\pard\\plain";
      RtfParaFormat(body, FDocument.ParaFormatAt(item.ParaFormat));
      RtfRuns(body, from, to, colors);
    });
    // The last paragraph ends without a mark of its own unless the selection took it.
    if (i + 1 < FItems.size() || FLineBreakAfter) body += "\\par\n";
  }
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil ";
  RtfEscape(out, FDefaultFont);
  out += ";}";
  for (std::size_t f = 0; f < FDocument.Fonts().size(); ++f) {
    static const char* const kFamilies[] = {"nil", "roman", "swiss", "modern", "script", "decor", "tech", "bidi"};
    const TFontInfo& font = FDocument.Fonts()[f];
    // Numbered from 1 because the default font holds 0; RtfRuns adds the same one to its font
    // index.
    RtfWord(out, "{\\f", static_cast<std::int64_t>(f) + 1);
    out += "\\f";
    // Capped at the last name, so a family value beyond the list can't read past the array.
    out += kFamilies[std::min<std::size_t>(static_cast<std::size_t>(font.Family), 7)];
    out += ' ';
    RtfEscape(out, font.Name);
    out += ";}";
  }
  // The lone semicolon is the empty entry 0, which puts the first listed colour at 1, as
  // ColorIndex counted it.
  out += "}\n{\\colortbl;";
  for (TColorRef color : colors) {
    // The bytes are taken from the top down: 0xFF8000 becomes \red255\green128\blue0.
    RtfWord(out, "\\red", (color >> 16) & 0xFF);
    RtfWord(out, "\\green", (color >> 8) & 0xFF);
    RtfWord(out, "\\blue", color & 0xFF);
    out += ';';
  }
  out += "}\n";
  out += body;
  out += "}\n";
  return out;
}
