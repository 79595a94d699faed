#pragma once

#include "document/TRichDocument.h"

#include <QColor>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <optional>

class QPainter;

// Footnotes and endnotes as the view shows them: a short rule in the space
// above the notes, and each mark a link, from the text to its note and from
// the note's own mark back.
class TNoteLinks {
public:
  // Where a click goes: the other end's mark, start and length.
  struct TTarget {
    std::uint32_t Start = 0;
    std::uint32_t Length = 0;
  };
  // The target of a click at x on the caret position pos (the nearest one to
  // the click): the character under it, pos or the one before, is looked up.
  // rectOf gives a caret position's rectangle in the view.
  static std::optional<TTarget> At(const TRichDocument& document, std::uint32_t pos, qreal x,
                                   const std::function<std::optional<QRectF>(std::uint32_t)>& rectOf);
  // The target of a click on the character at pos, if it is part of a mark.
  static std::optional<TTarget> OfCharacter(const TRichDocument& document, std::uint32_t pos);
  // The rule over the notes, whose first line's caret rectangle is noteLine.
  static void PaintRule(QPainter& painter, const QRectF& noteLine, qreal zoom, const QColor& color);
};
