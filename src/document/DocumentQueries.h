#pragma once

#include "document/TRichDocument.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

// Questions about a finished document that the view, the clipboard and assistive
// technology all ask: where cells are, what a cell's paragraphs are, which blocks
// are rows, which runs cover a range. Answered from the document's tables alone.

// The row a block is, or null for a plain paragraph (or a row index the document lacks).
inline const TRow* RowOf(const TRichDocument& document, std::int32_t row) {
  return row >= 0 && static_cast<std::size_t>(row) < document.Rows().size()
             ? &document.Rows()[static_cast<std::size_t>(row)]
             : nullptr;
}
inline const TRow* RowOf(const TRichDocument& document, const TBlock& block) { return RowOf(document, block.Row); }

// The cells of a row that the document holds.
std::span<const TCell> CellsOf(const TRichDocument& document, const TRow& row);

// The cell holding pos, as an index into the document's cells, or -1.
std::int64_t CellAt(const TRichDocument& document, std::uint32_t pos);
// Whether [start, end) runs from one cell or paragraph into another.
bool CrossesCells(const TRichDocument& document, std::uint32_t start, std::uint32_t end);

// Where the paragraph that begins at from ends: at the CR LF that ends it inside
// [from, to), or at to. A cell's paragraphs are separated by CR LF inside it.
inline std::uint32_t ParagraphEnd(const QString& text, std::uint32_t from, std::uint32_t to) {
  std::uint32_t end = from;
  while (end < to && !(text[end] == u'\r' && end + 1 < to && text[end + 1] == u'\n')) ++end;
  return end;
}

// Calls each(from, to, first) for every paragraph of [from, to), such as a cell's extent.
template <typename TEach>
void ForEachParagraph(const QString& text, std::uint32_t from, std::uint32_t to, TEach&& each) {
  to = std::min<std::uint32_t>(to, static_cast<std::uint32_t>(text.size()));
  from = std::min(from, to);
  for (bool first = true;; first = false) {
    const std::uint32_t end = ParagraphEnd(text, from, to);
    each(from, end, first);
    if (end >= to) break;
    from = end + 2;
  }
}

// The first and last positions of the paragraph holding pos: of its cell's paragraph in a table.
std::pair<std::uint32_t, std::uint32_t> ParagraphBounds(const TRichDocument& document, std::uint32_t pos);

// The format of the paragraph holding pos (a cell's paragraph in a table), as an index into ParaFormats().
std::uint32_t ParagraphFormatAt(const TRichDocument& document, std::uint32_t pos);

// How many rows and columns the cell column of the row at block spans: a cell that
// begins a merge (\clmgf, \clvmgf) takes the cells merged into it after and below it.
struct TCellSpan {
  std::uint32_t Rows = 1;
  std::uint32_t Columns = 1;
};
TCellSpan CellSpan(const TRichDocument& document, std::size_t block, std::uint32_t column);

// Calls visit(a, b, run) for each run's part [a, b) of [from, to), run its index in Runs();
// firstRun, where given, is the run holding from.
template <typename TVisit>
void ForEachRunIn(const TRichDocument& document, std::uint32_t from, std::uint32_t to, TVisit&& visit,
                  std::optional<std::size_t> firstRun = std::nullopt) {
  const std::vector<TRun>& runs = document.Runs();
  if (from >= to || runs.empty()) return;
  for (std::size_t r = firstRun ? *firstRun : document.RunAt(from); r < runs.size() && runs[r].Start < to; ++r) {
    const std::uint32_t a = std::max(runs[r].Start, from);
    const std::uint32_t b = r + 1 < runs.size() ? std::min(runs[r + 1].Start, to) : to;
    if (b > a) visit(a, b, r);
  }
}
