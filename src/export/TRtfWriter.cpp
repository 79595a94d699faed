/*
 * Builds an RTF document from the selection's items, body first and header last. The order
 * matters: while the body is written, ColorIndex gathers each colour it meets into one shared
 * list, and WriteHeader can put out the colour table only once that list is complete. Rows go
 * through WriteRow, which defines the cells before it fills them, and text everywhere goes through
 * WriteRuns. Indents, edges and border widths are written as they are held, since RTF counts them
 * in twentieths of a point too.
 */
#include "export/TRtfWriter.h"

#include "document/DocumentQueries.h"

#include <algorithm>

namespace {

// Stands in for cells past the end of a row format's list, and is bound by reference.
const TCellFormat kDefaultCell;

// RTF text: ASCII as it is, everything else as \uN with a question mark for readers
// that know no Unicode, so Cyrillic survives any of them.
void RtfEscape(QByteArray& out, QStringView text) {
  for (QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == u'\t') {
      // The space ends the control word and is swallowed by the reader; without it a following
      // letter would become part of the word.
      out += "\\tab ";
    } else if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      // Other control characters mean nothing as RTF text, and a bare line break would be dropped
      // by the reader, joining two words.
      out += ' ';
    } else {
      out += "\\u";
      out += QByteArray::number(static_cast<int>(static_cast<std::int16_t>(c)));
      out += '?';
    }
  }
}

// Writes no delimiter after the number, so the caller must go on with something other than a
// digit, such as a space or another control word.
void RtfWord(QByteArray& out, const char* word, std::int64_t value) {
  out += word;
  out += QByteArray::number(static_cast<qlonglong>(value));
}

// Finds the colour or adds it, and returns its place in the colour table. Into an empty list, red,
// blue and red again give 1, 2 and 1. Entries must not be removed or reordered, as the body
// already holds their numbers.
std::uint32_t ColorIndex(std::vector<TColorRef>& colors, TColorRef color) {
  const TColorRef rgb = color & 0xFFFFFFu;
  auto it = std::find(colors.begin(), colors.end(), rgb);
  if (it == colors.end()) {
    colors.push_back(rgb);
    it = colors.end() - 1;
  }
  return static_cast<std::uint32_t>(it - colors.begin()) + 1;  // entry 0 is "auto"
}

// A border of style None doesn't get here, as WriteCellDefinitions skips it; the default stands
// for a single line.
const char* RtfBorderStyle(TBorderStyle style) {
  switch (style) {
  case TBorderStyle::Thick: return "\\brdrth";
  case TBorderStyle::Double: return "\\brdrdb";
  case TBorderStyle::Dotted: return "\\brdrdot";
  case TBorderStyle::Dashed: return "\\brdrdash";
  default: return "\\brdrs";
  }
}

const char* RtfUnderline(TUnderline underline) {
  switch (underline) {
  case TUnderline::None: return "";
  case TUnderline::Double: return "\\uldb";
  case TUnderline::Dotted: return "\\uld";
  case TUnderline::Dash: return "\\uldash";
  case TUnderline::Wave: return "\\ulwave";
  case TUnderline::Thick: return "\\ulth";
  case TUnderline::Words: return "\\ulw";
  default: return "\\ul";
  }
}

}  // namespace

void TRtfWriter::WriteRuns(QByteArray& out, std::uint32_t from, std::uint32_t to,
                           std::vector<TColorRef>& colors) const {
  const TRichDocument& document = FSelection.Document();
  const QString& text = document.Text();
  ForEachRunIn(document, from, to, [&](std::uint32_t a, std::uint32_t b, std::size_t r) {
    const TCharFormat& f = document.CharFormatAt(document.Runs()[r].Format);
    // The group keeps the run's format to itself, so nothing has to be switched off before the
    // next run.
    out += '{';
    // Font 0 is the window's; the document's own follow it.
    RtfWord(out, "\\f", f.Font < document.Fonts().size() ? f.Font + 1 : 0);
    // RTF counts font sizes in half points as well, so 24 means 12pt.
    if (f.SizeHalfPoints > 0) RtfWord(out, "\\fs", f.SizeHalfPoints);
    if (f.Bold) out += "\\b";
    if (f.Italic) out += "\\i";
    if (f.Strike) out += "\\strike";
    out += RtfUnderline(f.Underline);
    if (f.Script == TScript::Super) out += "\\super";
    if (f.Script == TScript::Sub) out += "\\sub";
    if (!IsAutoColor(f.Color)) RtfWord(out, "\\cf", ColorIndex(colors, f.Color));
    if (!IsAutoColor(f.Background)) {
      // One index serves both words, because readers differ in which of the two they follow for a
      // text background.
      const std::uint32_t index = ColorIndex(colors, f.Background);
      RtfWord(out, "\\chcbpat", index);
      RtfWord(out, "\\highlight", index);
    }
    // Ends the last control word. Without it, text beginning with 5 after \fs24 would read as
    // \fs245.
    out += ' ';
    RtfEscape(out, QStringView(text).mid(a, b - a));
    out += '}';
  });
}

// Relies on the caller having written \pard, since zero values are left out and would otherwise
// keep those of the paragraph before.
void TRtfWriter::WriteParaFormat(QByteArray& out, const TParaFormat& para) const {
  switch (para.Align) {
  case TAlign::Center: out += "\\qc"; break;
  case TAlign::Right: out += "\\qr"; break;
  case TAlign::Justify: out += "\\qj"; break;
  default: out += "\\ql"; break;
  }
  if (para.LeftIndent) RtfWord(out, "\\li", para.LeftIndent);
  if (para.RightIndent) RtfWord(out, "\\ri", para.RightIndent);
  if (para.FirstIndent) RtfWord(out, "\\fi", para.FirstIndent);
  if (para.SpaceBefore) RtfWord(out, "\\sb", para.SpaceBefore);
  if (para.SpaceAfter) RtfWord(out, "\\sa", para.SpaceAfter);
  // The kind has to stand before the position it applies to: a right tab at 2880 gives
  // \tqr\tx2880. A left tab is RTF's default and needs no kind.
  for (const TTabStop& tab : para.Tabs) {
    if (tab.Kind == TTabKind::Center) out += "\\tqc";
    if (tab.Kind == TTabKind::Right) out += "\\tqr";
    if (tab.Kind == TTabKind::Decimal) out += "\\tqdec";
    RtfWord(out, "\\tx", tab.Position);
  }
  out += ' ';
}

void TRtfWriter::WriteCellDefinitions(QByteArray& out, const TExportSelection::TItem& item, std::int32_t left,
                                      std::vector<TColorRef>& colors) const {
  const TRichDocument& document = FSelection.Document();
  const TRowFormat& format = document.RowFormatAt(document.Rows()[static_cast<std::size_t>(item.Row)].RowFormat);
  // Follows the right edge of the last cell defined, so that cells missing from the row format
  // still get growing edges: after an edge of 2000 the next is 3440.
  std::int32_t edge = left;
  for (std::uint32_t c = item.FirstCell; c < item.EndCell; ++c) {
    const TCellFormat& cell = c < format.Cells.size() ? format.Cells[c] : kDefaultCell;
    if (cell.VertMerge == TMerge::First) out += "\\clvmgf";
    if (cell.VertMerge == TMerge::Continue) out += "\\clvmrg";
    if (cell.HorzMerge == TMerge::First) out += "\\clmgf";
    // The first cell taken has nothing to its left to continue, so it is defined as a cell of its
    // own. Other continued cells are still defined and still get their \cell, unlike in HTML.
    if (cell.HorzMerge == TMerge::Continue && c > item.FirstCell) out += "\\clmrg";
    if (cell.VertAlign == TVertAlign::Center) out += "\\clvertalc";
    if (cell.VertAlign == TVertAlign::Bottom) out += "\\clvertalb";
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
    edge = c < format.Cells.size() ? cell.RightEdge : edge + 1440;
    // \cellx closes the cell's definition, so the merge, border and shading words have to come
    // before it.
    RtfWord(out, "\\cellx", edge);
  }
}

void TRtfWriter::WriteRow(QByteArray& out, const TExportSelection::TItem& item, std::vector<TColorRef>& colors) const {
  const TRichDocument& document = FSelection.Document();
  const TRow& row = document.Rows()[static_cast<std::size_t>(item.Row)];
  const TRowFormat& format = document.RowFormatAt(row.RowFormat);
  // Clears the definitions of the row before, which would otherwise carry over.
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
  WriteCellDefinitions(out, item, left, colors);
  out += '\n';
  // Must cover the same cells as WriteCellDefinitions, as RTF pairs each \cellx with one \cell.
  for (std::uint32_t c = item.FirstCell; c < item.EndCell; ++c) {
    const TCell& cell = document.Cells()[row.FirstCell + c];
    ForEachParagraph(document.Text(), cell.Start, cell.Start + cell.Length,
                     [&](std::uint32_t from, std::uint32_t to, bool first) {
                       if (!first) out += "\\par";
                       // \pard also drops the in-table state, so \intbl is said again for each
                       // paragraph.
                       out += "\\pard\\intbl";
                       WriteParaFormat(out, document.ParaFormatAt(cell.ParaFormat));
                       WriteRuns(out, from, to, colors);
                     });
    out += "\\cell\n";
  }
  out += "\\row\n";
}

void TRtfWriter::WriteHeader(QByteArray& out, const std::vector<TColorRef>& colors) const {
  const TRichDocument& document = FSelection.Document();
  // Opens the document's group, which Write closes after the body.
  out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil ";
  RtfEscape(out, FDefaultFont);
  out += ";}";
  for (std::size_t f = 0; f < document.Fonts().size(); ++f) {
    // The order matches the numbers of font.Family; one above 7 is taken as the last entry.
    static const char* const kFamilies[] = {"nil", "roman", "swiss", "modern", "script", "decor", "tech", "bidi"};
    const TFontInfo& font = document.Fonts()[f];
    // Numbered from 1, as 0 is the default font; WriteRuns adds the same 1.
    RtfWord(out, "{\\f", static_cast<std::int64_t>(f) + 1);
    out += "\\f";
    out += kFamilies[std::min<std::size_t>(static_cast<std::size_t>(font.Family), 7)];
    out += ' ';
    RtfEscape(out, font.Name);
    out += ";}";
  }
  // The lone semicolon is entry 0, the automatic colour, which is why ColorIndex counts from 1.
  out += "}\n{\\colortbl;";
  for (TColorRef color : colors) {
    // Red is in the high byte of the three: 0x336699 gives 51, 102 and 153.
    RtfWord(out, "\\red", (color >> 16) & 0xFF);
    RtfWord(out, "\\green", (color >> 8) & 0xFF);
    RtfWord(out, "\\blue", color & 0xFF);
    out += ';';
  }
  out += "}\n";
}

QByteArray TRtfWriter::Write() const {
  const TRichDocument& document = FSelection.Document();
  const std::vector<TExportSelection::TItem>& items = FSelection.Items();
  std::vector<TColorRef> colors;
  QByteArray body;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TExportSelection::TItem& item = items[i];
    if (item.Row >= 0) {
      WriteRow(body, item, colors);
      continue;
    }
    ForEachParagraph(document.Text(), item.From, item.To, [&](std::uint32_t from, std::uint32_t to, bool first) {
      if (!first) body += "\\par\n";
      // Resets paragraph and character formats; after a table row it also takes the text out of
      // the table.
      body += "\\pard\\plain";
      WriteParaFormat(body, document.ParaFormatAt(item.ParaFormat));
      WriteRuns(body, from, to, colors);
    });
    // The last paragraph ends without a mark of its own unless the selection took it.
    if (i + 1 < items.size() || FSelection.LineBreakAfter()) body += "\\par\n";
  }
  QByteArray out;
  WriteHeader(out, colors);
  out += body;
  out += "}\n";
  return out;
}
