#include "richtext/TNoteLinks.h"

#include <QPainter>

#include <algorithm>

namespace {

// A separator as word processors draw one: two inches, a hairline.
constexpr qreal kRuleWidth = 192;

// The link whose extent, found by member, holds pos.
template <typename Member>
const TNoteLink* LinkHolding(const std::vector<TNoteLink>& links, std::uint32_t pos, Member member) {
  // The notes are in order of their marks and of their texts alike.
  const auto after = std::upper_bound(links.begin(), links.end(), pos,
                                      [&](std::uint32_t p, const TNoteLink& l) { return p < l.*member; });
  if (after == links.begin()) return nullptr;
  const TNoteLink& link = *(after - 1);
  return pos < link.*member + std::max<std::uint32_t>(1, link.MarkLength) ? &link : nullptr;
}

}  // namespace

std::optional<TNoteLinks::TTarget> TNoteLinks::OfCharacter(const TRichDocument& document, std::uint32_t pos) {
  const std::vector<TNoteLink>& links = document.Notes();
  if (links.empty()) return std::nullopt;
  if (pos >= document.NotesStart()) {
    if (const TNoteLink* link = LinkHolding(links, pos, &TNoteLink::Note)) return TTarget{link->Mark, link->MarkLength};
  } else if (const TNoteLink* link = LinkHolding(links, pos, &TNoteLink::Mark)) {
    return TTarget{link->Note, link->MarkLength};
  }
  return std::nullopt;
}

std::optional<TNoteLinks::TTarget> TNoteLinks::At(const TRichDocument& document, std::uint32_t pos, qreal x,
                                                  const std::function<std::optional<QRectF>(std::uint32_t)>& rectOf) {
  if (document.Notes().empty()) return std::nullopt;
  // The nearest caret position is after the character when the click was on its right half.
  const std::optional<QRectF> caret = rectOf(pos);
  const std::uint32_t under = pos > 0 && caret && caret->left() > x ? pos - 1 : pos;
  return OfCharacter(document, under);
}

void TNoteLinks::PaintRule(QPainter& painter, const QRectF& noteLine, qreal zoom, const QColor& color) {
  // In the middle of the space the notes' first paragraph has before it.
  const qreal space = kNoteRuleSpace / 15.0 * zoom;
  const qreal y = std::floor(noteLine.top() - space / 2) + 0.5;
  painter.save();
  painter.setPen(QPen(color, 1));
  painter.drawLine(QPointF(noteLine.left(), y), QPointF(noteLine.left() + kRuleWidth * zoom, y));
  painter.restore();
}
