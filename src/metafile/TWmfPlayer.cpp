/*
 * Draws a Windows metafile with a QPainter by replaying its records as calls on a TGdiContext,
 * which carries the drawing state from one record to the next. Play reads the header, tries an
 * enhanced metafile embedded in the bytes, and otherwise settles a reference rectangle before it
 * walks the records, since the context is built from it. Each record's parameters, without the
 * record header, go to PlayRecord, which decodes them and leaves text, bitmaps and polygon groups
 * to helpers. Offsets in those helpers therefore count from the first parameter.
 */
#include "metafile/TWmfPlayer.h"

#include "metafile/TDib.h"
#include "metafile/TEmfPlayer.h"
#include "metafile/TGdiContext.h"
#include "metafile/TMetafileLimits.h"

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr qint64 kPlaceableSize = 22;
constexpr qint64 kHeaderSize = 18;
// A 32-bit length in 16-bit words, then a 16-bit function. The length counts these six bytes too,
// so 3 is the least that the walks below accept.
constexpr qint64 kRecordHeader = 6;

// The record functions played; any other is skipped.
enum : std::uint16_t {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kCreatePalette = 0x00F7,
  // PlayRecord has no case for this one and skips it; EmbeddedEmf is what looks inside escapes.
  kEscape = 0x0626,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetPolyFillMode = 0x0106,
  kRestoreDc = 0x0127,
  kSelectClipRegion = 0x012C,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kOffsetWindowOrg = 0x020F,
  kOffsetViewportOrg = 0x0211,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kScaleViewportExt = 0x0412,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kDibStretchBlt = 0x0B41,
  kStretchDib = 0x0F43,
};

// Points are written y first in most records: (y, x) at at.
QPointF PointYX(const TMetafileBytes& p, qint64 at) { return QPointF(p.S16(at + 2), p.S16(at)); }
// Rectangles as (bottom, right, top, left).
QRectF Box(const TMetafileBytes& p, qint64 at) {
  // Built from two corners, left-top then right-bottom: the words 50, 100, 10, 20 give left 20,
  // top 10, right 100, bottom 50. Nothing is normalised, so swapped corners give a negative width
  // or height.
  return QRectF(QPointF(p.S16(at + 6), p.S16(at + 4)), QPointF(p.S16(at + 2), p.S16(at)));
}

// Here x comes before y, unlike PointYX. A count beyond the bytes present is cut to the whole
// points that fit, and a negative one to none. Callers pass an at no more than two bytes past the
// end, where the division truncates to 0, so the upper bound given to clamp never falls below its
// lower one.
QPolygonF Points(const TMetafileBytes& p, qint64 at, qint64 count) {
  count = std::clamp<qint64>(count, 0, std::min<qint64>((p.Size() - at) / 4, kMaxPolyPoints));
  QPolygonF points;
  points.reserve(count);
  for (qint64 i = 0; i < count; ++i) points.append(QPointF(p.S16(at + 4 * i), p.S16(at + 4 * i + 2)));
  return points;
}

TGdiFont FontOf(const TMetafileBytes& p) {
  TGdiFont font;
  font.Height = p.S16(0);
  font.Width = std::abs(p.S16(2));
  font.Escapement = p.S16(4);
  font.Weight = p.S16(8);
  font.Italic = p.U8(10);
  font.Underline = p.U8(11);
  font.Strike = p.U8(12);
  font.Charset = p.U8(13);
  QByteArrayView face = p.Slice(18, 32);
  // The name ends at its first zero byte, and whatever follows in the field is dropped; a name
  // with no zero byte is taken whole. Charset has to be set before the name is decoded.
  if (const qsizetype nul = face.indexOf('\0'); nul >= 0) face = face.first(nul);
  font.Face = DecodeMetafileText(face, font.Charset).trimmed();
  return font;
}

// A bitmap's source rectangle, rows from the top; StretchDIBits counts a
// bottom-up bitmap's rows from its bottom.
QRectF Source(const QImage& image, double x, double y, double w, double h, bool fromBottom) {
  // In an image 100 rows high, y 10 and h 20 counted from the bottom become y 70 from the top.
  if (fromBottom) y = image.height() - y - h;
  return QRectF(x, y, w, h);
}

void PlayText(TGdiContext& dc, const TMetafileBytes& p, bool extended) {
  if (!extended) {
    const qint64 length = std::max<std::int16_t>(p.S16(0), 0);
    // The string is padded to a whole word and the position follows it: 5 bytes take 6, so the
    // point is read at offset 8.
    const qint64 padded = (length + 1) / 2 * 2;
    const QString text = DecodeMetafileText(p.Slice(2, length), dc.State().Font.Charset);
    dc.Text(PointYX(p, 2 + padded), text, {}, 0, QRectF());
    return;
  }
  const qint64 length = std::max<std::int16_t>(p.S16(4), 0);
  const std::uint16_t options = p.U16(6);
  qint64 at = 8;
  QRectF rect;
  // Either bit means that a rectangle of four words stands before the string, which moves the
  // string from offset 8 to 16. Reading it at the wrong offset would take coordinates for text.
  if (options & 0x0006) {
    rect = QRectF(QPointF(p.S16(8), p.S16(10)), QPointF(p.S16(12), p.S16(14)));
    at = 16;
  }
  const QString text = DecodeMetafileText(p.Slice(at, length), dc.State().Font.Charset);
  at += (length + 1) / 2 * 2;
  // Stays empty when the record has no room for advances, or when the decoded text has a different
  // number of characters than it had bytes: pairing the two by index would then put advances on
  // the wrong characters.
  std::vector<double> dx;
  // One advance a byte: a double-byte character has its advance on its first byte.
  if (p.Has(at, 2 * length) && length == text.size())
    for (qint64 i = 0; i < length; ++i) dx.push_back(p.S16(at + 2 * i));
  dc.Text(PointYX(p, 0), text, dx, options, rect);
}

void PlayBitmap(TGdiContext& dc, const TMetafileBytes& p, std::uint16_t function, qint64 words) {
  const std::uint32_t rop = p.U32(0);
  if (function == kDibBitBlt) {
    // Twelve words are the 6-byte header and 18 bytes of parameters, which leaves no room for a
    // bitmap, so the record is a pattern fill. This form has an unused word at offset 8, so its
    // destination lies two bytes further on than in the form with a bitmap.
    if (words == 12) return dc.PatBlt(QRectF(p.S16(16), p.S16(14), p.S16(12), p.S16(10)), rop);
    const QImage image = TDib::Packed(p.Sub(16, p.Size() - 16));
    const QRectF dest(p.S16(14), p.S16(12), p.S16(10), p.S16(8));
    // The record gives one size for both sides. The source takes it without its sign, so that a
    // negative, mirroring size stays with the destination alone.
    return dc.Bitmap(dest, image, QRectF(p.S16(6), p.S16(4), std::abs(dest.width()), std::abs(dest.height())), rop);
  }
  if (function == kDibStretchBlt) {
    // The same test for the stretching form: 14 words are 28 bytes, 22 of them parameters, again
    // with an unused word before the destination and no bitmap.
    if (words == 14) return dc.PatBlt(QRectF(p.S16(20), p.S16(18), p.S16(16), p.S16(14)), rop);
    const QImage image = TDib::Packed(p.Sub(20, p.Size() - 20));
    return dc.Bitmap(QRectF(p.S16(18), p.S16(16), p.S16(14), p.S16(12)), image,
                     QRectF(p.S16(10), p.S16(8), p.S16(6), p.S16(4)), rop);
  }
  const TMetafileBytes dib = p.Sub(22, p.Size() - 22);
  const QImage image = TDib::Packed(dib);
  // A 12-byte header has 16-bit dimensions and no signed height at offset 8, so its size is tested
  // first and its rows count as bottom-up. In the longer headers a positive height means bottom-up
  // and a negative one top-down.
  const bool bottomUp = dib.U32(0) == 12 || dib.S32(8) > 0;
  dc.Bitmap(QRectF(p.S16(20), p.S16(18), p.S16(16), p.S16(14)), image,
            Source(image, p.S16(12), p.S16(10), p.S16(8), p.S16(6), bottomUp), rop);
}

void PlayPolyPolygon(TGdiContext& dc, const TMetafileBytes& p) {
  const qint64 count = std::min<qint64>(p.U16(0), kMaxPolygons);
  std::vector<QPolygonF> polygons;
  qint64 at = 2 + 2 * count, total = 0;
  for (qint64 i = 0; i < count && p.Has(at, 4) && total < kMaxPolyPoints; ++i) {
    const qint64 points = p.U16(2 + 2 * i);
    polygons.push_back(Points(p, at, std::min(points, kMaxPolyPoints - total)));
    // Both totals advance by the declared count, not by the number of points kept, so the next
    // polygon is read from its own place. Once total reaches kMaxPolyPoints the loop ends.
    total += points;
    at += 4 * points;
  }
  dc.Polygons(polygons);
}

// One record onto the context; false to stop there.
bool PlayRecord(TGdiContext& dc, std::uint16_t function, const TMetafileBytes& p, qint64 words) {
  TGdiState& s = dc.State();
  switch (function) {
  case kEof: return false;
  case kSaveDc: dc.Save(); break;
  case kRestoreDc: dc.Restore(p.S16(0)); break;
  case kSetBkMode: s.Opaque = p.U16(0) == 2; break;
  case kSetMapMode: dc.SetMapMode(p.U16(0)); break;
  case kSetPolyFillMode: s.FillRule = p.U16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
  case kSetTextAlign: s.TextAlign = p.U16(0); break;
  case kSetBkColor: s.BkColor = ColorRef(p.U32(0)); break;
  case kSetTextColor: s.TextColor = ColorRef(p.U32(0)); break;
  case kSetWindowOrg: dc.SetWindowOrg(PointYX(p, 0)); break;
  case kSetWindowExt: dc.SetWindowExt(QSizeF(p.S16(2), p.S16(0))); break;
  case kSetViewportOrg: dc.SetViewportOrg(PointYX(p, 0)); break;
  case kSetViewportExt: dc.SetViewportExt(QSizeF(p.S16(2), p.S16(0))); break;
  case kOffsetWindowOrg: dc.SetWindowOrg(s.WindowOrg + PointYX(p, 0)); break;
  case kOffsetViewportOrg: dc.SetViewportOrg(s.ViewportOrg + PointYX(p, 0)); break;
  case kScaleWindowExt:
  case kScaleViewportExt: {
    // The parameters are y denominator, y numerator, x denominator, x numerator. With 2 and 3 at
    // offsets 4 and 6, a width of 1000 becomes 1500. A zero denominator makes the record do
    // nothing rather than give an infinite extent.
    if (p.S16(0) == 0 || p.S16(4) == 0) break;
    const QSizeF old = function == kScaleWindowExt ? s.WindowExt : s.ViewportExt;
    const QSizeF scaled(old.width() * p.S16(6) / p.S16(4), old.height() * p.S16(2) / p.S16(0));
    if (function == kScaleWindowExt) dc.SetWindowExt(scaled);
    else dc.SetViewportExt(scaled);
    break;
  }
  case kSelectObject: dc.Select(p.U16(0)); break;
  case kDeleteObject: dc.Delete(p.U16(0)); break;
  case kCreatePenIndirect: dc.Create(GdiPen(p.U16(0), std::abs(p.S16(2)), p.U32(6))); break;
  case kCreateBrushIndirect: dc.Create(GdiBrush(p.U16(0), p.U32(2), p.U16(6))); break;
  case kCreateFontIndirect: dc.Create(FontOf(p)); break;
  case kDibCreatePatternBrush: {
    dc.Create(PatternBrush(TDib::Packed(p.Sub(4, p.Size() - 4))));
    break;
  }
  // The pattern is not decoded, but the brush is still created so that it takes its place among
  // the objects.
  case kCreatePatternBrush: dc.Create(PatternBrush(QImage())); break;
  // Nothing is drawn with these objects, yet they must be created: records select and delete
  // objects by number, and the numbers follow from the order of creation. Leaving one out would
  // make later selections pick the wrong pen or brush.
  case kCreatePalette:
  case kCreateRegion: dc.Create(TGdiOther()); break;
  case kSelectClipRegion: dc.ResetClip(); break;
  case kIntersectClipRect: dc.IntersectClip(Box(p, 0)); break;
  case kExcludeClipRect: dc.ExcludeClip(Box(p, 0)); break;
  case kMoveTo: dc.MoveTo(PointYX(p, 0)); break;
  case kLineTo: dc.LineTo(PointYX(p, 0)); break;
  case kRectangle: dc.Rectangle(Box(p, 0)); break;
  case kEllipse: dc.Ellipse(Box(p, 0)); break;
  case kRoundRect: dc.RoundRect(Box(p, 4), QSizeF(p.S16(2), p.S16(0))); break;
  case kArc:
  case kPie:
  case kChord:
    // The box is last in the record; before it come the end point at offset 0 and the start point
    // at 4, passed on here as start, then end.
    dc.Arc(Box(p, 8), PointYX(p, 4), PointYX(p, 0),
           function == kArc   ? TGdiContext::TArc::Open
           : function == kPie ? TGdiContext::TArc::Pie
                              : TGdiContext::TArc::Chord);
    break;
  case kPolygon: dc.Polygons({Points(p, 2, p.S16(0))}); break;
  case kPolyline: dc.Polyline(Points(p, 2, p.S16(0)), false); break;
  case kPolyPolygon: PlayPolyPolygon(dc, p); break;
  case kSetPixel: dc.Pixel(PointYX(p, 4), ColorRef(p.U32(0))); break;
  case kTextOut: PlayText(dc, p, false); break;
  case kExtTextOut: PlayText(dc, p, true); break;
  case kPatBlt: dc.PatBlt(QRectF(p.S16(10), p.S16(8), p.S16(6), p.S16(4)), p.U32(0)); break;
  case kDibBitBlt:
  case kDibStretchBlt:
  case kStretchDib: PlayBitmap(dc, p, function, words); break;
  default: break;
  }
  return true;
}

// The window the picture is drawn in when no placeable header gives it: the
// first origin and extent the records set.
QRectF FirstWindow(const TMetafileBytes& bytes, qint64 at) {
  std::optional<QPointF> origin;
  std::optional<QSizeF> extent;
  for (qint64 records = 0; records < kMaxMetafileRecords && bytes.Has(at, kRecordHeader); ++records) {
    const qint64 words = bytes.U32(at);
    const std::uint16_t function = bytes.U16(at + 4);
    if (words < 3 || function == kEof || !bytes.Has(at, 2 * words)) break;
    // Offsets count from the record's start here, so y is at 6 and x at 8. Later settings are
    // ignored, as a picture may change its window while it draws.
    if (function == kSetWindowOrg && !origin) origin = QPointF(bytes.S16(at + 8), bytes.S16(at + 6));
    if (function == kSetWindowExt && !extent) extent = QSizeF(bytes.S16(at + 8), bytes.S16(at + 6));
    if (origin && extent) break;
    at += 2 * words;
  }
  // Without a usable extent the result is a null rectangle, which Play takes as no window at all.
  // A missing origin counts as (0, 0).
  if (!extent || extent->width() == 0 || extent->height() == 0) return {};
  return QRectF(origin.value_or(QPointF()), *extent);
}

// The enhanced metafile some writers carry inside a Windows one, in comment
// escapes ("WMFC") before a plainer copy of the picture: the better of the two.
QByteArray EmbeddedEmf(const TMetafileBytes& bytes, qint64 at) {
  QByteArray emf;
  // -1 until the first chunk is found. With no chunk the final comparison is 0 against -1, which
  // gives an empty result.
  qint64 expected = -1;
  for (qint64 records = 0; records < kMaxMetafileRecords && bytes.Has(at, kRecordHeader); ++records) {
    const qint64 words = bytes.U32(at);
    if (words < 3 || !bytes.Has(at, 2 * words)) break;
    const TMetafileBytes p = bytes.Sub(at + kRecordHeader, 2 * words - kRecordHeader);
    if (bytes.U16(at + 4) != kEscape) break;  // the escapes come first
    if (p.U16(0) == 0x000F && p.U32(4) == 0x43464D57 && p.U32(8) == 1) {
      const qint64 size = p.U32(34), chunk = p.U32(26);
      if (expected < 0) expected = size;
      // Every chunk repeats the total size. One that disagrees, is cut off or overruns the total
      // discards the lot. For a total of 10000, chunks of 8192 and 1808 are accepted; the first
      // alone fails the comparison after the loop.
      if (size != expected || !p.Has(38, chunk) || emf.size() + chunk > expected) return {};
      emf.append(p.Slice(38, chunk));
    }
    at += 2 * words;
  }
  return emf.size() == expected ? emf : QByteArray();
}

}  // namespace

// The records begin at 18, or at 40 when the 22-byte placeable header comes first. The size field
// counts words, so 9 stands for the 18 bytes of kHeaderSize.
std::optional<TWmfPlayer::THeader> TWmfPlayer::ReadHeader(const TMetafileBytes& bytes) {
  THeader header;
  if (bytes.U32(0) == kPlaceableKey) {
    header.Placeable = true;
    header.Box = QRectF(QPointF(bytes.S16(6), bytes.S16(8)), QPointF(bytes.S16(10), bytes.S16(12)));
    header.Inch = bytes.U16(14);
    header.RecordsAt = kPlaceableSize;
  }
  const qint64 at = header.RecordsAt;
  const std::uint16_t type = bytes.U16(at), size = bytes.U16(at + 2), version = bytes.U16(at + 4);
  if (!bytes.Has(at, kHeaderSize) || (type != 1 && type != 2) || size != 9 || (version != 0x0100 && version != 0x0300))
    return std::nullopt;
  header.RecordsAt += kHeaderSize;
  return header;
}

// False means that no valid header was found. A picture that breaks off among its records still
// returns true, with what was drawn up to there.
bool TWmfPlayer::Play(const TMetafileBytes& bytes, QPainter& painter, const QRectF& frame) {
  const std::optional<THeader> header = ReadHeader(bytes);
  if (!header) return false;
  const QByteArray emf = EmbeddedEmf(bytes, header->RecordsAt);
  // If the embedded picture does not play, the plain records are played instead.
  if (!emf.isEmpty() && TEmfPlayer::Play(TMetafileBytes(emf), painter, frame)) return true;
  const bool boxed = header->Placeable && header->Box.width() != 0 && header->Box.height() != 0;
  const QRectF reference = boxed ? header->Box : FirstWindow(bytes, header->RecordsAt);
  // Units per inch, turned below into units per millimetre: 1440 / 25.4 is about 56.7. A placeable
  // header with zero here gets the default too.
  const double inch = header->Placeable && header->Inch > 0 ? header->Inch : 1440;
  TGdiContext dc(painter, frame, reference, QSizeF(inch / 25.4, inch / 25.4));
  // Window and viewport start as the same rectangle, so logical coordinates map onto themselves
  // until a record changes one of them.
  dc.SetWindowOrg(reference.topLeft());
  dc.SetViewportOrg(reference.topLeft());
  if (!reference.isNull()) {
    dc.SetWindowExt(reference.size());
    dc.SetViewportExt(reference.size());
  }
  qint64 at = header->RecordsAt;
  for (qint64 records = 0; records < kMaxMetafileRecords && bytes.Has(at, kRecordHeader); ++records) {
    const qint64 words = bytes.U32(at);
    // A record cut off by the end of the bytes, or one of no size that would
    // never move on, ends the picture.
    if (words < 3 || !bytes.Has(at, 2 * words)) break;
    const TMetafileBytes params = bytes.Sub(at + kRecordHeader, 2 * words - kRecordHeader);
    if (!PlayRecord(dc, bytes.U16(at + 4), params, words) || dc.Spent()) break;
    at += 2 * words;
  }
  return true;
}
