/*
 * Describes the look of the text at one offset as a "name:value;" list and reports the stretch
 * over which that description holds. TextAttributes() finds the formatting run, clips it to the
 * paragraph, then writes the character properties and lastly the alignment. The helpers turn
 * colours, underlines and alignments into the words of the list. No state is kept between calls.
 */
#include "accessibility/TTextAttributes.h"

#include "document/DocumentQueries.h"

#include <algorithm>

namespace {

// Red sits in bits 16 to 23 and blue in the lowest byte: 0x336699 gives rgb(51,102,153).
QString Rgb(TColorRef color) {
  return QStringLiteral("rgb(%1,%2,%3)").arg((color >> 16) & 0xFF).arg((color >> 8) & 0xFF).arg(color & 0xFF);
}

// A value may not hold the separators of the list it stands in.
QString Escaped(QString value) {
  // The backslash goes first; done later, it would double the backslashes put before colons and
  // semicolons.
  return value.replace(u'\\', QStringLiteral("\\\\"))
      .replace(u':', QStringLiteral("\\:"))
      .replace(u';', QStringLiteral("\\;"));
}

const char* UnderlineStyle(TUnderline underline) {
  switch (underline) {
  case TUnderline::None: return "none";
  case TUnderline::Dotted: return "dotted";
  case TUnderline::Dash: return "dash";
  case TUnderline::Wave: return "wave";
  // These four share one style. Double is told apart by text-underline-type; Thick and Words read
  // the same as Single.
  case TUnderline::Single:
  case TUnderline::Double:
  case TUnderline::Thick:
  case TUnderline::Words: return "solid";
  }
  // Reached only by a value that is none of the enumerators, as every one of them returns above.
  return "solid";
}

const char* Alignment(TAlign align) {
  switch (align) {
  case TAlign::Left: return "left";
  case TAlign::Center: return "center";
  case TAlign::Right: return "right";
  case TAlign::Justify: return "justify";
  }
  return "left";
}

}  // namespace

QString TextAttributes(const TRichDocument& document, const TTextLook& look, std::uint32_t offset, std::uint32_t* start,
                       std::uint32_t* end) {
  const std::uint32_t size = static_cast<std::uint32_t>(document.Text().size());
  const std::vector<TRun>& runs = document.Runs();
  *start = *end = std::min(offset, size);
  // Past the end there is nothing to describe: in a text of 10, offset 25 gives an empty string
  // and the stretch [10, 10). The lookups below rely on a valid offset and at least one run.
  if (offset >= size || runs.empty()) return QString();
  const std::size_t run = document.RunAt(offset);
  // A run's end is read from the start of the next one; the last run reaches to the end of the
  // text.
  const std::uint32_t runEnd = run + 1 < runs.size() ? runs[run + 1].Start : size;
  // Alignment is the paragraph's: the stretch ends with the paragraph, or is the CR LF alone.
  const auto [paragraphStart, paragraphEnd] = ParagraphBounds(document, offset);
  // For a run [3, 20) and a paragraph [8, 15), offset 10 gives [8, 15). Offset 15 is past that
  // paragraph's text and gives [15, 16), *start having been set above.
  if (offset >= paragraphEnd) {
    *end = offset + 1;
  } else {
    *start = std::max(runs[run].Start, paragraphStart);
    *end = std::min(runEnd, paragraphEnd);
  }
  const TCharFormat& format = document.CharFormatAt(runs[run].Format);
  // A font number outside the table falls back to the window's family, as does an empty name
  // below.
  const QString family =
      format.Font < document.Fonts().size() ? document.Fonts()[format.Font].Name : look.WindowFont.family();
  // Sizes are in half points, so 25 is 12.5pt; zero or less means the window's size.
  const qreal points = format.SizeHalfPoints > 0 ? format.SizeHalfPoints / 2.0 : look.WindowFont.pointSizeF();
  QString out;
  out += QStringLiteral("font-family:%1;").arg(Escaped(family.isEmpty() ? look.WindowFont.family() : family));
  out += QStringLiteral("font-size:%1pt;").arg(points);
  out += QStringLiteral("font-weight:%1;").arg(format.Bold ? 700 : 400);
  out += QStringLiteral("font-style:%1;").arg(format.Italic ? QStringLiteral("italic") : QStringLiteral("normal"));
  out += QStringLiteral("text-underline-style:%1;").arg(QLatin1String(UnderlineStyle(format.Underline)));
  if (format.Underline != TUnderline::None)
    out += QStringLiteral("text-underline-type:%1;")
               .arg(format.Underline == TUnderline::Double ? QStringLiteral("double") : QStringLiteral("single"));
  // DoubleStrike wins when both flags are set.
  if (format.Strike || format.DoubleStrike)
    out += QStringLiteral("text-line-through-type:%1;")
               .arg(format.DoubleStrike ? QStringLiteral("double") : QStringLiteral("single"));
  if (format.Script != TScript::Normal)
    out += QStringLiteral("text-position:%1;")
               .arg(format.Script == TScript::Super ? QStringLiteral("super") : QStringLiteral("sub"));
  const QColor text = look.WindowText;
  // QColor::rgb() carries alpha in its top byte; the mask leaves the 0xRRGGBB layout that Rgb()
  // reads.
  out += QStringLiteral("color:%1;").arg(format.Color == kAutoColor ? Rgb(text.rgb() & 0xFFFFFF) : Rgb(format.Color));
  // An automatic background is left out, as TTextLook has no colour to stand in for it.
  if (format.Background != kAutoColor) out += QStringLiteral("background-color:%1;").arg(Rgb(format.Background));
  const TParaFormat& paragraph = document.ParaFormatAt(ParagraphFormatAt(document, offset));
  out += QStringLiteral("text-align:%1;").arg(QLatin1String(Alignment(paragraph.Align)));
  return out;
}
