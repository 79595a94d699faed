#include "richtext/TBorderPainter.h"

#include "richtext/TFormatCache.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

// One stroke of a border: its offset from the outer edge and its thickness, in pixels.
struct TBand {
  qreal Offset = 0;
  qreal Thickness = 0;
};

// The strokes a border kind is drawn with, from the outer edge inwards.
std::vector<TBand> BandsOf(const TBorder& border, qreal pixelsPerTwip) {
  const qreal w = std::max(1.0, std::round(border.Width * pixelsPerTwip));
  const qreal thin = std::max(1.0, std::round(w / 3));
  const qreal thick = std::max(2.0, w);
  const qreal gap = std::max(1.0, std::round(w / 3));
  switch (border.Style) {
  case TBorderStyle::None: return {};
  case TBorderStyle::Hairline: return {{0, 1}};
  // \brdrth at the width of a single line, as the office suite draws it.
  case TBorderStyle::Thick: return {{0, w}};
  case TBorderStyle::Double: return {{0, w}, {w + std::max(1.0, w), w}};
  case TBorderStyle::Triple: return {{0, w}, {w + gap, w}, {2 * (w + gap), w}};
  case TBorderStyle::ThickThin: return {{0, thick}, {thick + gap, thin}};
  case TBorderStyle::ThinThick: return {{0, thin}, {thin + gap, thick}};
  case TBorderStyle::ThinThickThin: return {{0, thin}, {thin + gap, thick}, {thin + thick + 2 * gap, thin}};
  case TBorderStyle::Wavy: return {{0, std::max(3.0, w + 2)}};
  default: return {{0, w}};
  }
}

// Dashes and gaps in line widths: dashes 11 on and 3 off, dots 1 on and 1 off, as the
// office suite draws them; Qt's own dashes are 4 on and 2 off, its dots 1 on and 2 off.
QList<qreal> DashOf(TBorderStyle style) {
  switch (style) {
  case TBorderStyle::Dotted: return {1, 1};
  case TBorderStyle::Dashed: return {11, 3};
  case TBorderStyle::DashDot: return {11, 3, 1, 3};
  case TBorderStyle::DashDotDot: return {11, 3, 1, 3, 1, 3};
  default: return {};
  }
}

// Raised and sunk borders: light where the light falls (top, left), dark opposite.
QColor ShadeOf(const TBorder& border, QColor color, QPointF inward) {
  if (border.Style != TBorderStyle::Emboss && border.Style != TBorderStyle::Engrave) return color;
  const bool litSide = inward.x() > 0 || inward.y() > 0;
  const bool light = litSide == (border.Style == TBorderStyle::Emboss);
  const bool dark = color.lightness() < 64;
  return light ? (dark ? QColor(192, 192, 192) : color.lighter(160)) : (dark ? QColor(64, 64, 64) : color.darker(200));
}

void DrawWave(QPainter& painter, const QRectF& rect, bool vertical, qreal along, QColor color) {
  QPainterPath wave;
  const qreal amplitude = ((vertical ? rect.width() : rect.height()) - 1) / 2;
  const QPointF mid = vertical ? QPointF(rect.center().x(), rect.top()) : QPointF(rect.left(), rect.center().y());
  wave.moveTo(mid);
  for (qreal t = 2; t <= along; t += 2) {
    const qreal d = std::sin(t * M_PI / 4) * amplitude;
    wave.lineTo(vertical ? mid + QPointF(d, t) : mid + QPointF(t, d));
  }
  painter.setPen(QPen(color, 1));
  painter.drawPath(wave);
}

void DrawDashes(QPainter& painter, const QRectF& rect, bool vertical, qreal thickness, const QList<qreal>& dash,
                QColor color) {
  QPen pen(color);
  pen.setWidthF(thickness);
  pen.setCapStyle(Qt::FlatCap);
  pen.setDashPattern(dash);
  painter.setPen(pen);
  const QPointF c = vertical ? QPointF(rect.center().x(), 0) : QPointF(0, rect.center().y());
  painter.drawLine(vertical ? QPointF(c.x(), rect.top()) : QPointF(rect.left(), c.y()),
                   vertical ? QPointF(c.x(), rect.bottom()) : QPointF(rect.right(), c.y()));
}

}  // namespace

qreal BorderThickness(const TBorder& border, qreal pixelsPerTwip) {
  const std::vector<TBand> bands = BandsOf(border, pixelsPerTwip);
  return bands.empty() ? 0 : bands.back().Offset + bands.back().Thickness;
}

void DrawBorderSide(QPainter& painter, const TBorder& border, QPointF from, QPointF to, QPointF inward,
                    qreal pixelsPerTwip, QColor autoColor) {
  if (!HasLine(border)) return;
  const QColor color =
      ShadeOf(border, IsAutoColor(border.Color) ? autoColor : TFormatCache::Color(border.Color), inward);
  const bool vertical = from.x() == to.x();
  const qreal along = vertical ? to.y() - from.y() : to.x() - from.x();
  const QList<qreal> dash = DashOf(border.Style);
  for (const TBand& band : BandsOf(border, pixelsPerTwip)) {
    // The band's top-left corner: strokes going left or up start further back.
    const qreal near = band.Offset + (inward.x() < 0 || inward.y() < 0 ? band.Thickness - 1 : 0);
    const QPointF at = from + inward * near;
    const QRectF rect =
        vertical ? QRectF(at.x(), at.y(), band.Thickness, along) : QRectF(at.x(), at.y(), along, band.Thickness);
    if (border.Style == TBorderStyle::Wavy) DrawWave(painter, rect, vertical, along, color);
    else if (!dash.isEmpty()) DrawDashes(painter, rect, vertical, band.Thickness, dash, color);
    // Solid lines are filled rectangles: far cheaper than stroking a pen.
    else painter.fillRect(rect, color);
  }
}

void DrawBorders(QPainter& painter, const QRectF& r, const TBorderSides& sides, qreal pixelsPerTwip, QColor autoColor) {
  const qreal x0 = r.left(), x1 = r.right() - 1, y0 = r.top(), y1 = r.bottom() - 1;
  if (sides.Top)
    DrawBorderSide(painter, *sides.Top, QPointF(x0, y0), QPointF(x1 + 1, y0), QPointF(0, 1), pixelsPerTwip, autoColor);
  auto bottom = [&] {
    if (sides.Bottom)
      DrawBorderSide(painter, *sides.Bottom, QPointF(x0, y1), QPointF(x1 + 1, y1), QPointF(0, -1), pixelsPerTwip,
                     autoColor);
  };
  if (!sides.BottomLast) bottom();
  if (sides.Left)
    DrawBorderSide(painter, *sides.Left, QPointF(x0, y0), QPointF(x0, y1 + 1), QPointF(1, 0), pixelsPerTwip, autoColor);
  if (sides.Right)
    DrawBorderSide(painter, *sides.Right, QPointF(x1, y0), QPointF(x1, y1 + 1), QPointF(-1, 0), pixelsPerTwip,
                   autoColor);
  if (sides.BottomLast) bottom();
}
