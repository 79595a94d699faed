#include "richtext/TCaretMotion.h"

#include "document/DocumentQueries.h"
#include "richtext/TLayoutCache.h"

namespace {

bool IsWordChar(QChar ch) { return ch.isLetterOrNumber() || ch == u'_' || ch.isMark(); }
bool IsDecimalMark(QChar ch) { return ch == u',' || ch == u'.'; }
bool IsMinus(QChar ch) { return ch == u'-' || ch == QChar(0x2212); }

// Whether pos falls inside a CR LF or a surrogate pair, where the caret never stops.
bool SplitsPair(const QString& text, std::uint32_t pos) {
  if (pos == 0 || pos >= static_cast<std::uint32_t>(text.size())) return false;
  return (text[pos] == u'\n' && text[pos - 1] == u'\r') ||
         (text[pos].isLowSurrogate() && text[pos - 1].isHighSurrogate());
}

}  // namespace

TCaretMotion::TCaretMotion(const TRichDocument& document, TLayoutCache& lines)
    : FDocument(document),
      FText(document.Text()),
      FLines(lines) {}

std::uint32_t TCaretMotion::Move(TCaretMove move, std::uint32_t pos) const {
  const std::uint32_t size = static_cast<std::uint32_t>(FText.size());
  switch (move) {
  case TCaretMove::Left: return StepLeft(pos);
  case TCaretMove::Right: return StepRight(pos);
  case TCaretMove::WordLeft: return WordLeft(pos);
  case TCaretMove::WordRight: return WordRight(pos);
  case TCaretMove::LineStart: return FLines.At(FLines.BlockAt(pos)).LineBounds(pos).first;
  case TCaretMove::LineEnd: return FLines.At(FLines.BlockAt(pos)).LineBounds(pos).second;
  case TCaretMove::DocumentStart: return 0;
  case TCaretMove::DocumentEnd: return size;
  }
  return pos;
}

std::uint32_t TCaretMotion::StepLeft(std::uint32_t pos) const {
  if (pos == 0) return 0;
  --pos;
  if (SplitsPair(FText, pos)) --pos;
  return pos;
}

std::uint32_t TCaretMotion::StepRight(std::uint32_t pos) const {
  const std::uint32_t size = static_cast<std::uint32_t>(FText.size());
  if (pos >= size) return size;
  ++pos;
  if (SplitsPair(FText, pos)) ++pos;
  return pos;
}

std::uint32_t TCaretMotion::WordRight(std::uint32_t pos) const {
  const std::uint32_t size = static_cast<std::uint32_t>(FText.size());
  if (pos < size && !IsWordChar(FText[pos])) return SkipSpaces(StepRight(pos));
  while (pos < size && IsWordChar(FText[pos])) ++pos;
  return SkipSpaces(pos);
}

std::uint32_t TCaretMotion::SkipSpaces(std::uint32_t pos) const {
  while (pos < static_cast<std::uint32_t>(FText.size()) && FText[pos] == u' ') ++pos;
  return pos;
}

std::uint32_t TCaretMotion::WordLeft(std::uint32_t pos) const {
  while (pos > 0 && FText[pos - 1] == u' ') --pos;
  if (pos > 0 && !IsWordChar(FText[pos - 1])) return StepLeft(pos);
  while (pos > 0 && IsWordChar(FText[pos - 1])) --pos;
  return pos;
}

void TCaretMotion::ExtendOverNumber(std::uint32_t& from, std::uint32_t& to) const {
  const QString& text = FText;
  const std::uint32_t size = static_cast<std::uint32_t>(text.size());
  while (from >= 2 && IsDecimalMark(text[from - 1]) && text[from - 2].isDigit() && text[from].isDigit()) {
    --from;
    while (from > 0 && IsWordChar(text[from - 1])) --from;
  }
  while (to + 1 < size && to > from && IsDecimalMark(text[to]) && text[to - 1].isDigit() && text[to + 1].isDigit()) {
    ++to;
    while (to < size && IsWordChar(text[to])) ++to;
  }
  // A sign that begins the number, not one that joins two words.
  if (from > 0 && from < size && text[from].isDigit() && IsMinus(text[from - 1]) &&
      (from == 1 || !IsWordChar(text[from - 2])))
    --from;
}

std::pair<std::uint32_t, std::uint32_t> TCaretMotion::WordAt(std::uint32_t pos) const {
  const QString& text = FText;
  const std::uint32_t size = static_cast<std::uint32_t>(text.size());
  std::uint32_t from = pos, to = pos;
  // A decimal comma or point between digits is part of the number it stands in.
  const bool inNumber =
      pos > 0 && pos + 1 < size && IsDecimalMark(text[pos]) && text[pos - 1].isDigit() && text[pos + 1].isDigit();
  if (pos < size && (IsWordChar(text[pos]) || inNumber)) {
    while (from > 0 && IsWordChar(text[from - 1])) --from;
    if (inNumber) ++to;
    while (to < size && IsWordChar(text[to])) ++to;
    ExtendOverNumber(from, to);
  } else if (pos < size && text[pos] != u'\r' && text[pos] != u'\n' && text[pos] != u'\t') {
    to = pos + 1;
  }
  return {from, to};
}

std::pair<std::uint32_t, std::uint32_t> TCaretMotion::ParagraphAt(std::uint32_t pos) const {
  return ParagraphBounds(FDocument, pos);
}
