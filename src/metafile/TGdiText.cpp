#include "metafile/TGdiContext.h"

#include "metafile/TMetafileLimits.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringDecoder>

#include <cmath>

namespace {

enum : std::uint32_t {
  kUpdateCp = 1,     // TA_UPDATECP: at the current position, which moves past the text
  kRight = 2,        // TA_RIGHT
  kCenter = 6,       // TA_CENTER
  kBottom = 8,       // TA_BOTTOM
  kBaseline = 24,    // TA_BASELINE
  kOpaqueRect = 2,   // ETO_OPAQUE: the rectangle filled with the background colour
  kClippedRect = 4,  // ETO_CLIPPED: the text clipped to the rectangle
};

double Length(QPointF v) { return std::hypot(v.x(), v.y()); }

const char* CodecOf(int charset) {
  switch (charset) {
  case 128: return "Shift_JIS";
  case 129: return "windows-949";
  case 134: return "GBK";
  case 136: return "Big5";
  case 161: return "windows-1253";
  case 162: return "windows-1254";
  case 163: return "windows-1258";
  case 177: return "windows-1255";
  case 178: return "windows-1256";
  case 186: return "windows-1257";
  case 204: return "windows-1251";
  case 222: return "windows-874";
  case 238: return "windows-1250";
  case 2: return nullptr;  // a symbol font draws its own bytes
  default: return "windows-1252";
  }
}

// The font at its size on the device: scaleX and scaleY are the device pixels of
// a logical unit along each axis.
QFont TextFont(const TGdiFont& f, double scaleX, double scaleY, QPaintDevice* device) {
  const double dpi = device ? device->logicalDpiY() : 96;
  QFont font(f.Face.isEmpty() ? QStringLiteral("Arial") : f.Face);
  font.setWeight(QFont::Weight(std::clamp(f.Weight > 0 ? f.Weight : 400, 1, 1000)));
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  font.setStrikeOut(f.Strike);
  // A negative height is the em, a positive one the cell (ascent and descent).
  double em = f.Height < 0 ? -f.Height * scaleY : f.Height * scaleY;
  if (f.Height == 0) em = 16;
  em = std::clamp(em, 0.5, kMaxFontPixels);
  font.setPointSizeF(em * 72 / dpi);
  if (f.Height > 0) {
    const QFontMetricsF cell(font, device);
    if (cell.height() > 0) font.setPointSizeF(std::clamp(em * em / cell.height(), 0.5, kMaxFontPixels) * 72 / dpi);
  }
  if (f.Width > 0) {
    const double average = QFontMetricsF(font, device).averageCharWidth();
    if (average > 0) font.setStretch(int(std::lround(std::clamp(f.Width * scaleX / average * 100, 1.0, 4000.0))));
  }
  return font;
}

}  // namespace

QString DecodeMetafileText(QByteArrayView bytes, int charset) {
  if (const char* codec = CodecOf(charset)) {
    QStringDecoder decoder(codec);
    if (decoder.isValid()) return decoder.decode(bytes);
  }
  return QString::fromLatin1(bytes);
}

void TGdiContext::Text(QPointF at, const QString& shown, const std::vector<double>& dx, std::uint32_t options,
                       const QRectF& rect) {
  const QString text = shown.left(kMaxTextChars);
  if (FInPath || !Count(text.size())) return;
  const QTransform device = Device();
  const TGdiState& s = FState;
  const QPointF origin = device.map(QPointF(0, 0));
  const QPointF ux = device.map(QPointF(1, 0)) - origin, uy = device.map(QPointF(0, 1)) - origin;
  const double scaleX = Length(ux), scaleY = Length(uy);
  if (!std::isfinite(scaleX) || !std::isfinite(scaleY) || scaleX == 0 || scaleY == 0) return;

  const QFont font = TextFont(s.Font, scaleX, scaleY, FPainter.device());
  const QFontMetricsF metrics(font, FPainter.device());

  const bool fromCurrent = s.TextAlign & kUpdateCp;
  const QPointF reference = device.map(fromCurrent ? s.Current : at);
  // The baseline runs along the logical x axis, turned by the escapement; the
  // letters stand upright on the device whichever way the mapping counts y.
  const double turn = std::atan2(-ux.y(), ux.x()) * 180 / M_PI + s.Font.Escapement / 10;
  const QTransform place = QTransform().rotate(-turn) * QTransform::fromTranslate(reference.x(), reference.y());

  std::vector<double> positions;  // of each code unit along the baseline, device pixels
  double advance = 0;
  if (!dx.empty()) {
    positions.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
      positions.push_back(advance);
      advance += (i < qsizetype(dx.size()) ? dx[static_cast<std::size_t>(i)] : 0) * scaleX;
    }
  } else {
    advance = metrics.horizontalAdvance(text);
  }
  const std::uint32_t horizontal = s.TextAlign & kCenter;
  const double x0 = horizontal == kCenter ? -advance / 2 : horizontal == kRight ? -advance : 0;
  const std::uint32_t vertical = s.TextAlign & kBaseline;
  const double baseline = vertical == kBaseline ? 0 : vertical == kBottom ? -metrics.descent() : metrics.ascent();

  ApplyClip();
  if ((options & kOpaqueRect) && !rect.isEmpty()) {
    FPainter.setWorldTransform(device);
    FPainter.fillRect(rect.normalized(), s.BkColor);
  }
  if ((options & kClippedRect) && !rect.isEmpty()) {
    FPainter.setWorldTransform(device);
    FPainter.setClipRect(rect.normalized(), Qt::IntersectClip);
    FClipDirty = true;
  }
  FPainter.setWorldTransform(place);
  FPainter.setBackgroundMode(Qt::TransparentMode);
  if (s.Opaque)
    FPainter.fillRect(QRectF(x0, baseline - metrics.ascent(), advance, metrics.ascent() + metrics.descent()),
                      s.BkColor);
  FPainter.setFont(font);
  FPainter.setPen(s.TextColor);
  if (positions.empty()) {
    FPainter.drawText(QPointF(x0, baseline), text);
  } else {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      FPainter.drawText(QPointF(x0 + positions[static_cast<std::size_t>(i)], baseline), text.mid(i, length));
      i += length - 1;
    }
  }
  if (fromCurrent) FState.Current += QPointF(advance / scaleX, 0);
}
