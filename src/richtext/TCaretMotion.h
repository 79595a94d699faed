#pragma once

#include "document/TRichDocument.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <utility>

class TLayoutCache;

// Where the caret goes from a position, by the text and by the lines it is laid out
// in; no widget needed. A page up and down needs the view's height and scroll and is
// the view's; each move here is one step of one kind.
enum class TCaretMove {
  Left,           // a character back, never into a CR LF or a surrogate pair
  Right,          // a character on, likewise
  WordLeft,       // to the start of this word or the one before, as Ctrl+Left
  WordRight,      // to the start of the next word, as Ctrl+Right
  LineStart,      // to where the visual line holding it begins
  LineEnd,        // to where it ends, before the space it broke at
  DocumentStart,  // to the text's start
  DocumentEnd,    // to its end
};

class TCaretMotion {
public:
  // lines lays out the blocks whose lines LineStart and LineEnd follow.
  TCaretMotion(const TRichDocument& document, TLayoutCache& lines);

  std::uint32_t Move(TCaretMove move, std::uint32_t pos) const;

  // The position on the visual line above (direction < 0) or below the one holding pos,
  // nearest to x (in the blocks' coordinates, the same for every block): the next line
  // of a paragraph, of the cell at x, of the row above or below, into and out of nested
  // rows. Past the first or last line, the text's start or end.
  std::uint32_t LineUpDown(std::uint32_t pos, qreal x, int direction) const;
  // Where the caret at pos stands across, as LineUpDown takes x.
  qreal CaretX(std::uint32_t pos) const;

  // The word (or number, with its decimal comma or point and its sign) at pos, as a
  // double click selects it; a character that is no word is taken alone.
  std::pair<std::uint32_t, std::uint32_t> WordAt(std::uint32_t pos) const;
  // The paragraph holding pos, as a triple click selects it: of its cell in a table.
  std::pair<std::uint32_t, std::uint32_t> ParagraphAt(std::uint32_t pos) const;

private:
  std::uint32_t StepLeft(std::uint32_t pos) const;
  std::uint32_t StepRight(std::uint32_t pos) const;
  std::uint32_t WordLeft(std::uint32_t pos) const;
  std::uint32_t WordRight(std::uint32_t pos) const;
  std::uint32_t SkipSpaces(std::uint32_t pos) const;
  // The line above or below pos within its block at x, if the block has one.
  std::optional<std::uint32_t> LineInBlock(std::size_t block, std::uint32_t pos, qreal x, int direction) const;
  // The first line at x of a block entered from above, or its last, entered from below.
  std::optional<std::uint32_t> EnterBlock(std::size_t block, std::uint32_t from, qreal x, int direction) const;
  // A number's parts joined by a decimal comma or point around [from, to).
  void ExtendOverNumber(std::uint32_t& from, std::uint32_t& to) const;

  const TRichDocument& FDocument;
  const QString& FText;
  TLayoutCache& FLines;
};
