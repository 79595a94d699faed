#pragma once

#include "document/TRichDocument.h"

// Which runs the view shapes as one. Shaping is what costs; colours can be drawn
// apart from the shapes (TFormatCache::Shape), so runs that differ in colour alone
// are one shape, and the block index counts changes of shape, not of colour.

// Whether a format looks like its glyphs in its colours, with at most a plain
// underline and strike-out: then its glyphs can be drawn in any colour apart from
// the layout. Raised or sunk text, effects and other underlines stay the layout's.
inline bool Paintable(const TCharFormat& format) {
  return format.Script == TScript::Normal && format.Offset == 0 && format.Effects == 0 && !format.DoubleStrike &&
         (format.Underline == TUnderline::None || format.Underline == TUnderline::Single);
}

// Whether two runs side by side are laid out as one range.
inline bool SameShape(const TCharFormat& a, const TCharFormat& b) {
  static_assert(sizeof(TCharFormat) == 36, "a character format field was added: compare it here unless it is a colour");
  const bool shapes = a.Font == b.Font && a.SizeHalfPoints == b.SizeHalfPoints && a.Bold == b.Bold &&
                      a.Italic == b.Italic && a.Strike == b.Strike && a.Underline == b.Underline &&
                      a.Script == b.Script && a.Caps == b.Caps && a.SmallCaps == b.SmallCaps &&
                      a.DoubleStrike == b.DoubleStrike && a.Effects == b.Effects && a.Offset == b.Offset &&
                      a.Expand == b.Expand && a.ScaleX == b.ScaleX;
  if (!shapes) return false;
  return Paintable(a) || (a.Color == b.Color && a.Background == b.Background && a.UnderlineColor == b.UnderlineColor);
}
