#include "richtext/TCaretMotion.h"

#include "document/DocumentQueries.h"
#include "richtext/TLayoutCache.h"

#include <algorithm>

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

// Lines are looked for by hit tests this many pixels apart: finer than any line, and
// the space between a cell's paragraphs or rows is crossed in a few steps.
constexpr qreal kProbeStep = 1;
// Rounding between one line's bottom and the next one's top.
constexpr qreal kSlack = 0.5;
// Blocks tried for a line at x before the caret goes to a block's start instead: each
// costs a layout, and only blocks with no text at x (empty cuts) are passed over.
constexpr std::size_t kMaxBlocksTried = 16;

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

qreal TCaretMotion::CaretX(std::uint32_t pos) const { return FLines.At(FLines.BlockAt(pos)).CaretRect(pos).left(); }

std::optional<std::uint32_t> TCaretMotion::LineInBlock(std::size_t block, std::uint32_t pos, qreal x,
                                                       int direction) const {
  const TBlockLayout& layout = FLines.At(block);
  const QRectF caret = layout.CaretRect(pos);
  // Text order is line order: a line below holds later positions, which also keeps the
  // copies of a merged box's text from the rows above from being taken for a line.
  if (direction > 0) {
    for (qreal y = caret.bottom() + kProbeStep; y < layout.Height(); y += kProbeStep) {
      const std::uint32_t hit = layout.HitTest(QPointF(x, y));
      if (hit > pos && layout.CaretRect(hit).top() >= caret.bottom() - kSlack) return hit;
    }
  } else {
    for (qreal y = caret.top() - kProbeStep; y >= 0; y -= kProbeStep) {
      const std::uint32_t hit = layout.HitTest(QPointF(x, y));
      if (hit < pos && layout.CaretRect(hit).bottom() <= caret.top() + kSlack) return hit;
    }
  }
  return std::nullopt;
}

std::optional<std::uint32_t> TCaretMotion::EnterBlock(std::size_t block, std::uint32_t from, qreal x,
                                                      int direction) const {
  const qreal y = direction > 0 ? 0 : FLines.At(block).Height() - 1;
  std::uint32_t pos = FLines.At(block).HitTest(QPointF(x, y));
  if (direction < 0) {
    // The bottom of a cell may be a table nested in it, which the hit test passes over:
    // its last line is found by going down from the cell's own.
    while (const std::optional<std::uint32_t> below = LineInBlock(block, pos, x, 1)) {
      if (*below >= from) break;
      pos = *below;
    }
  }
  if (FLines.BlockAt(pos) != block || (direction > 0 ? pos <= from : pos >= from)) return std::nullopt;
  return pos;
}

std::uint32_t TCaretMotion::LineUpDown(std::uint32_t pos, qreal x, int direction) const {
  const std::uint32_t size = static_cast<std::uint32_t>(FText.size());
  pos = std::min(pos, size);
  const std::size_t block = FLines.BlockAt(pos);
  if (const std::optional<std::uint32_t> line = LineInBlock(block, pos, x, direction)) return *line;
  const std::size_t last = FLines.BlockAt(size);
  if (direction > 0) {
    for (std::size_t b = block + 1; b <= last; ++b) {
      if (const std::optional<std::uint32_t> line = EnterBlock(b, pos, x, direction)) return *line;
      if (b - block >= kMaxBlocksTried) return std::max(pos, FLines.Start(b));
    }
    return size;
  }
  for (std::size_t b = block; b-- > 0;) {
    if (const std::optional<std::uint32_t> line = EnterBlock(b, pos, x, direction)) return *line;
    if (block - b >= kMaxBlocksTried) return std::min(pos, FLines.Start(b));
  }
  return 0;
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
