/*
 * Turns a run's format into a record of the underlines, strikes and shadow to draw by hand, then
 * paints such records over a laid-out text. RunDecoration takes colours and font measures once, so
 * that painting needs no font lookup. DrawRunDecorations is meant to be called twice with the same
 * records, with behind set before the letters are drawn and unset after. Each call goes through
 * the lines of the layout and paints the part of the run that falls on each.
 */
#include "richtext/TRunDecorations.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

std::optional<TRunDecoration> RunDecoration(const TCharFormat& source, const QTextCharFormat& format, int from,
                                            int to) {
  TRunDecoration d;
  // Tested first so that plain runs don't pay for the font and its metrics below.
  if (!HasRunDecoration(source)) return std::nullopt;
  if (source.Underline == TUnderline::Double) d.Kinds |= TRunDecoration::kDoubleUnderline;
  if (source.Underline == TUnderline::Thick) d.Kinds |= TRunDecoration::kThickUnderline;
  if (source.DoubleStrike) d.Kinds |= TRunDecoration::kDoubleStrike;
  if (source.Effects & kShadow) d.Kinds |= TRunDecoration::kDropShadow;
  if (d.Kinds == 0 || to <= from) return std::nullopt;
  d.From = from;
  d.To = to;
  // An unset foreground would still give a brush with a valid black colour, so the property is
  // checked and Color stays invalid to mean the view's own.
  if (format.hasProperty(QTextFormat::ForegroundBrush)) d.Color = format.foreground().color();
  if (format.underlineColor().isValid()) d.LineColor = format.underlineColor();
  const QFont font = format.font();
  const QFontMetricsF metrics(font);
  d.UnderlinePos = metrics.underlinePos();
  d.LineWidth = metrics.lineWidth();
  d.StrikePos = metrics.strikeOutPos();
  d.PixelSize = metrics.ascent() + metrics.descent();
  return d;
}

void DrawRunDecorations(QPainter& painter, QPointF at, const QTextLayout& layout,
                        const std::vector<TRunDecoration>& decorations, QColor textColor, bool behind) {
  const QString& text = layout.text();
  for (const TRunDecoration& d : decorations) {
    const bool shadow = (d.Kinds & TRunDecoration::kDropShadow) != 0;
    const bool lines = (d.Kinds & ~TRunDecoration::kDropShadow) != 0;
    // A run with both a shadow and lines passes this test in both calls, and each call draws only
    // its half.
    if (behind ? !shadow : !lines) continue;
    const QColor ink = d.Color.isValid() && d.Color.alpha() > 0 ? d.Color : textColor;
    // As the office suite draws them, measured at 12 and 24 points: a double line is
    // two lines of about 0.6 of the font's line width, apart by 1.2 of it; a thick
    // one twice the line width; a shadow light grey, 1/24 of the size down and right.
    const qreal thin = std::max(1.0, std::round(d.LineWidth * 0.6));
    // With a font line width of 2, thin is 1, gap is 2 and thick is 4; the lower bounds keep lines
    // visible in small fonts.
    const qreal gap = std::max(1.0, std::round(d.LineWidth * 1.2));
    const qreal thick = std::max(2.0, std::round(d.LineWidth * 2));
    const qreal shift = std::max(1.0, std::round(d.PixelSize / 24));
    for (int i = 0; i < layout.lineCount(); ++i) {
      const QTextLine line = layout.lineAt(i);
      const int lineEnd = line.textStart() + line.textLength();
      const int a = std::max(d.From, line.textStart());
      // The text's size is a bound too, as the loop below reads text[b - 1].
      int b = std::min({d.To, lineEnd, static_cast<int>(text.size())});
      // The spaces that end a line are not underlined.
      if (b == lineEnd)
        while (b > a && text[b - 1].isSpace()) --b;
      if (a >= b) continue;
      const qreal x0 = line.cursorToX(a), x1 = line.cursorToX(b);
      const qreal baseline = std::round(at.y() + line.y() + line.ascent());
      // In right-to-left text the end of the range can lie left of its start, hence the smaller x
      // and the absolute width.
      const qreal left = at.x() + std::min(x0, x1), width = std::abs(x1 - x0);
      if (behind) {
        // Light letters get a black shadow, because the light grey would hardly stand out from
        // them.
        const QColor grey = ink.lightness() > 200 ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0);
        painter.save();
        painter.setPen(grey);
        for (const QGlyphRun& run : line.glyphRuns(a, b - a)) painter.drawGlyphRun(at + QPointF(shift, shift), run);
        painter.restore();
        continue;
      }
      const QColor lineInk = d.LineColor.isValid() ? d.LineColor : ink;
      // At least one pixel below the baseline. With UnderlinePos 2 and thin and gap both 1, the
      // double lines begin 2 and 4 pixels below it.
      const qreal under = baseline + std::max(1.0, std::round(d.UnderlinePos - thin / 2));
      if (d.Kinds & TRunDecoration::kDoubleUnderline) {
        painter.fillRect(QRectF(left, under, width, thin), lineInk);
        painter.fillRect(QRectF(left, under + thin + gap, width, thin), lineInk);
      }
      if (d.Kinds & TRunDecoration::kThickUnderline)
        painter.fillRect(QRectF(left, baseline + std::max(1.0, std::round(d.UnderlinePos - thick / 2)), width, thick),
                         lineInk);
      if (d.Kinds & TRunDecoration::kDoubleStrike) {
        // Half the height of the pair is added so that it is centred on the font's strike
        // position: with StrikePos 4 and thin and gap 1, the lines begin 6 and 4 pixels above the
        // baseline.
        const qreal top = baseline - std::round(d.StrikePos + (2 * thin + gap) / 2);
        painter.fillRect(QRectF(left, top, width, thin), ink);
        painter.fillRect(QRectF(left, top + thin + gap, width, thin), ink);
      }
    }
  }
}
