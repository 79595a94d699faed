/*
 * Plays an enhanced metafile by translating its records into calls on a TGdiContext. Play reads
 * the header for the scale, builds the context over the painter and walks the records by their
 * stated sizes. PlayRecord decodes each one and passes it on, with helpers for text, bitmaps,
 * polygon groups and clip regions. Pens, mapping, clip and the object table live in the context,
 * so the order of the records matters and nothing is kept here between them. Helpers get one
 * record's bytes with the type at 0, the size at 4 and the parameters from 8 on.
 */
#include "metafile/TEmfPlayer.h"

#include "metafile/TDib.h"
#include "metafile/TGdiContext.h"
#include "metafile/TMetafileLimits.h"

namespace {

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
// The last header field read is the size in millimetres, 8 bytes at offset 80, so 88 bytes must be
// there.
constexpr qint64 kHeaderSize = 88;

// The record types played; any other is skipped.
enum : std::uint32_t {
  kHeader = 1,
  kPolyBezier = 2,
  kPolygon = 3,
  kPolyline = 4,
  kPolyBezierTo = 5,
  kPolylineTo = 6,
  kPolyPolyline = 7,
  kPolyPolygon = 8,
  kSetWindowExt = 9,
  kSetWindowOrg = 10,
  kSetViewportExt = 11,
  kSetViewportOrg = 12,
  kEof = 14,
  kSetPixel = 15,
  kSetMapMode = 17,
  kSetBkMode = 18,
  kSetPolyFillMode = 19,
  kSetTextAlign = 22,
  kSetTextColor = 24,
  kSetBkColor = 25,
  kMoveTo = 27,
  kExcludeClipRect = 29,
  kIntersectClipRect = 30,
  kScaleViewportExt = 31,
  kScaleWindowExt = 32,
  kSaveDc = 33,
  kRestoreDc = 34,
  kSetWorldTransform = 35,
  kModifyWorldTransform = 36,
  kSelectObject = 37,
  kCreatePen = 38,
  kCreateBrushIndirect = 39,
  kDeleteObject = 40,
  kEllipse = 42,
  kRectangle = 43,
  kRoundRect = 44,
  kArc = 45,
  kChord = 46,
  kPie = 47,
  kCreatePalette = 49,
  kLineTo = 54,
  kBeginPath = 59,
  kEndPath = 60,
  kCloseFigure = 61,
  kFillPath = 62,
  kStrokeAndFillPath = 63,
  kStrokePath = 64,
  kSelectClipPath = 67,
  kAbortPath = 68,
  kExtSelectClipRgn = 75,
  kBitBlt = 76,
  kStretchBlt = 77,
  kSetDiBitsToDevice = 80,
  kStretchDiBits = 81,
  kExtCreateFontIndirectW = 82,
  kExtTextOutA = 83,
  kExtTextOutW = 84,
  // The types ending in 16 do the same as their namesakes above but store a point as two 16-bit
  // numbers, 4 bytes instead of 8.
  kPolyBezier16 = 85,
  kPolygon16 = 86,
  kPolyline16 = 87,
  kPolyBezierTo16 = 88,
  kPolylineTo16 = 89,
  kPolyPolyline16 = 90,
  kPolyPolygon16 = 91,
  kCreateMonoBrush = 93,
  kCreateDibPatternBrushPt = 94,
  kExtCreatePen = 95,
};

QPointF PointL(const TMetafileBytes& r, qint64 at) { return QPointF(r.S32(at), r.S32(at + 4)); }
// Built from two corners, so the width or height is negative when the record has them swapped. The
// context normalizes such rectangles where it draws or clips.
QRectF RectL(const TMetafileBytes& r, qint64 at) { return QRectF(PointL(r, at), PointL(r, at + 8)); }
QSizeF SizeL(const TMetafileBytes& r, qint64 at) { return QSizeF(r.S32(at), r.S32(at + 4)); }

QPolygonF Points(const TMetafileBytes& r, qint64 at, qint64 count, bool small) {
  const int size = small ? 4 : 8;
  count = std::clamp<qint64>(count, 0, std::min<qint64>((r.Size() - at) / size, kMaxPolyPoints));
  QPolygonF points;
  points.reserve(count);
  for (qint64 i = 0; i < count; ++i) {
    const qint64 p = at + i * size;
    points.append(small ? QPointF(r.S16(p), r.S16(p + 2)) : PointL(r, p));
  }
  return points;
}

// Both offsets count from the start of the record, which is why r must be the whole record and not
// just its parameters.
QImage Dib(const TMetafileBytes& r, qint64 infoAt, qint64 info, qint64 bitsAt, qint64 bits) {
  return TDib::Image(r.Sub(infoAt, info), r.Sub(bitsAt, bits));
}

// The six floats are stored in the order QTransform takes them, and both sides multiply row
// vectors, so nothing is transposed.
QTransform Xform(const TMetafileBytes& r, qint64 at) {
  return QTransform(r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12), r.F32(at + 16), r.F32(at + 20));
}

// A cosmetic pen is a pixel wide whatever it says.
TGdiPen PenOf(std::uint32_t style, double width, std::uint32_t color) {
  // A width of 0 is what TGdiContext::Pen turns into a cosmetic pen.
  return GdiPen(style, style & 0x00010000 ? std::abs(width) : 0, color);
}

// The font description begins at offset 12, behind the object index. Height keeps its sign while
// the width loses its own.
TGdiFont FontOf(const TMetafileBytes& r) {
  TGdiFont font;
  font.Height = r.S32(12);
  font.Width = std::abs(double(r.S32(16)));
  font.Escapement = r.S32(20);
  font.Weight = r.S32(28);
  font.Italic = r.U8(32);
  font.Underline = r.U8(33);
  font.Strike = r.U8(34);
  font.Charset = r.U8(35);
  // The face name is a fixed field of 32 UTF-16 units. It ends at the first NUL, or fills the
  // field when there is none.
  const QByteArrayView face = r.Slice(40, 64);
  QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(face.data()), face.size() / 2);
  if (const qsizetype nul = name.indexOf(QChar(0)); nul >= 0) name.truncate(nul);
  font.Face = name.trimmed();
  return font;
}

// Wide and narrow records share one layout and differ in how the characters are read. The string
// and the advances are found by offsets from the start of the record.
void PlayText(TGdiContext& dc, const TMetafileBytes& r, bool wide) {
  const qint64 chars = std::min<qint64>(r.U32(44), kMaxTextChars);
  const qint64 stringAt = r.U32(48);
  const std::uint32_t options = r.U32(52);
  QString text;
  if (wide) {
    // The text gets the length of the slice, not the count the record claims.
    const QByteArrayView bytes = r.Slice(stringAt, 2 * chars);
    text = QString(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) text[i] = QChar(char16_t(r.U16(stringAt + 2 * i)));
  } else {
    // Narrow text is decoded by the character set of the font selected at this moment, so font
    // selections have to be played before it.
    text = DecodeMetafileText(r.Slice(stringAt, chars), dc.State().Font.Charset);
  }
  // Advances are used when there is one for each character, otherwise dx stays empty. With pairs
  // the stride is 8 and the y half is passed over: 5 characters then need 40 bytes.
  std::vector<double> dx;
  const qint64 dxAt = r.U32(72), stride = options & 0x2000 ? 8 : 4;  // ETO_PDY: x and y advances
  if (dxAt > 0 && r.Has(dxAt, stride * text.size()))
    for (qsizetype i = 0; i < text.size(); ++i) dx.push_back(r.S32(dxAt + stride * i));
  dc.Text(PointL(r, 36), text, dx, options, RectL(r, 56));
}

// Two record families meet here. The DIB records keep the bitmap's offsets at 48 to 60, the blit
// records at 84 to 96, and the latter can come without a bitmap.
void PlayBitmap(TGdiContext& dc, const TMetafileBytes& r, std::uint32_t type) {
  if (type == kStretchDiBits || type == kSetDiBitsToDevice) {
    const QImage image = Dib(r, r.U32(48), r.U32(52), r.U32(56), r.U32(60));
    const QSizeF source = SizeL(r, 40);
    // SetDIBitsToDevice has no target size and draws one source pixel to one unit.
    const QSizeF dest = type == kStretchDiBits ? SizeL(r, 72) : source;
    // StretchDIBits counts a bottom-up bitmap's rows from its bottom.
    const bool bottomUp = r.U32(r.U32(48)) == 12 || r.S32(r.U32(48) + 8) > 0;
    // In doubles: a source row near the least integer does not overflow.
    const double y = bottomUp ? image.height() - double(r.S32(36)) - source.height() : r.S32(36);
    // SetDIBitsToDevice carries no raster operation either, so it gets SRCCOPY. The y computed
    // above counts from the top: for a bottom-up image 100 rows high, source row 10 and height 20
    // give 70.
    const std::uint32_t rop = type == kStretchDiBits ? r.U32(68) : 0x00CC0020;
    return dc.Bitmap(QRectF(PointL(r, 24), dest), image, QRectF(QPointF(r.S32(32), y), source), rop);
  }
  const QRectF dest(PointL(r, 24), SizeL(r, 32));
  const std::uint32_t rop = r.U32(40);
  // A bitmap header of zero bytes means there is no source, and the operation works with the brush
  // alone.
  if (r.U32(88) == 0) return dc.PatBlt(dest, rop);
  const QImage image = Dib(r, r.U32(84), r.U32(88), r.U32(92), r.U32(96));
  // BitBlt has no source extent, so it takes the target's. The sign is dropped here because a
  // negative target already makes Bitmap mirror the picture.
  const QSizeF source = type == kStretchBlt ? SizeL(r, 100) : QSizeF(std::abs(dest.width()), std::abs(dest.height()));
  dc.Bitmap(dest, image, QRectF(PointL(r, 44), source), rop);
}

// The record holds the number of polygons at 24, then one point count for each from 32, then the
// points of all of them in a row. With two polygons the points start at 32 + 8 = 40.
void PlayPolyPoly(TGdiContext& dc, const TMetafileBytes& r, bool small, bool closed) {
  const qint64 count = std::min<qint64>(r.U32(24), kMaxPolygons);
  const int size = small ? 4 : 8;
  std::vector<QPolygonF> polygons;
  qint64 at = 32 + 4 * count, total = 0;
  // Stops at the end of the bytes or when the point budget is used up, and what was gathered until
  // then is still drawn.
  for (qint64 i = 0; i < count && r.Has(at, size) && total < kMaxPolyPoints; ++i) {
    const qint64 points = r.U32(32 + 4 * i);
    // The last polygon gets just what is left of the budget, while the position below moves on by
    // the full stated count.
    polygons.push_back(Points(r, at, std::min(points, kMaxPolyPoints - total), small));
    total += points;
    at += size * points;
  }
  // Closed polygons go over in one call so that the fill rule can cut holes where they overlap.
  // Open lines have no common fill and are drawn one by one.
  if (closed) return dc.Polygons(polygons);
  for (const QPolygonF& polygon : polygons) dc.Polyline(polygon, false);
}

// The rectangles start at 48, behind 16 bytes of record fields and a 32-byte region header. They
// are in device units, so they go to ClipToDeviceRects, past the window, viewport and world
// mapping.
void PlayClipRegion(TGdiContext& dc, const TMetafileBytes& r) {
  const std::uint32_t mode = r.U32(12);
  if (r.U32(8) == 0) {
    if (mode == 5) dc.ResetClip();  // RGN_COPY of no region: the whole picture again
    return;
  }
  const qint64 count = std::min<qint64>(r.U32(24), kMaxClipRects);
  std::vector<QRectF> rects;
  for (qint64 i = 0; i < count && r.Has(48 + 16 * i, 16); ++i) rects.push_back(RectL(r, 48 + 16 * i));
  dc.ClipToDeviceRects(rects, mode);
}

// One record onto the context; false to stop there.
bool PlayRecord(TGdiContext& dc, std::uint32_t type, const TMetafileBytes& r) {
  // A reference into the context. Plain values are written straight through it, while values that
  // need a check, such as extents and transforms, go through the context's setters.
  TGdiState& s = dc.State();
  switch (type) {
  case kEof: return false;
  case kSetWindowExt: dc.SetWindowExt(SizeL(r, 8)); break;
  case kSetWindowOrg: dc.SetWindowOrg(PointL(r, 8)); break;
  case kSetViewportExt: dc.SetViewportExt(SizeL(r, 8)); break;
  case kSetViewportOrg: dc.SetViewportOrg(PointL(r, 8)); break;
  case kScaleViewportExt:
  case kScaleWindowExt: {
    // Both divisors are tested before use, and a record with a zero leaves the extents alone.
    if (r.S32(12) == 0 || r.S32(20) == 0) break;
    const QSizeF old = type == kScaleWindowExt ? s.WindowExt : s.ViewportExt;
    // Numerator and divisor are separate for x and y: an old width of 1000 with 1 over 2 gives
    // 500.
    const QSizeF scaled(old.width() * r.S32(8) / r.S32(12), old.height() * r.S32(16) / r.S32(20));
    if (type == kScaleWindowExt) dc.SetWindowExt(scaled);
    else dc.SetViewportExt(scaled);
    break;
  }
  case kSetMapMode: dc.SetMapMode(static_cast<int>(r.U32(8))); break;
  case kSetBkMode: s.Opaque = r.U32(8) == 2; break;
  case kSetPolyFillMode: s.FillRule = r.U32(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
  case kSetTextAlign: s.TextAlign = r.U32(8); break;
  case kSetTextColor: s.TextColor = ColorRef(r.U32(8)); break;
  case kSetBkColor: s.BkColor = ColorRef(r.U32(8)); break;
  case kMoveTo: dc.MoveTo(PointL(r, 8)); break;
  case kLineTo: dc.LineTo(PointL(r, 8)); break;
  case kExcludeClipRect: dc.ExcludeClip(RectL(r, 8)); break;
  case kIntersectClipRect: dc.IntersectClip(RectL(r, 8)); break;
  case kExtSelectClipRgn: PlayClipRegion(dc, r); break;
  case kSaveDc: dc.Save(); break;
  case kRestoreDc: dc.Restore(r.S32(8)); break;
  case kSetWorldTransform: dc.SetWorldTransform(Xform(r, 8)); break;
  // The mode follows the six floats of the transform, 8 + 24 = 32.
  case kModifyWorldTransform: dc.ModifyWorldTransform(Xform(r, 8), r.U32(32)); break;
  // A handle with the top bit set means a stock object, which Select sorts out itself.
  case kSelectObject: dc.Select(r.U32(8)); break;
  case kDeleteObject: dc.Delete(r.U32(8)); break;
  case kCreatePen: {
    TGdiPen pen = PenOf(r.U32(12), r.S32(16), r.U32(24));
    pen.Width = std::abs(double(r.S32(16)));  // CreatePen's widths are logical whatever the style
    dc.Put(r.U32(8), pen);
    break;
  }
  case kExtCreatePen: dc.Put(r.U32(8), PenOf(r.U32(28), r.U32(32), r.U32(40))); break;
  case kCreateBrushIndirect: dc.Put(r.U32(8), GdiBrush(r.U32(12), r.U32(16), r.U32(20))); break;
  case kCreateMonoBrush:
  case kCreateDibPatternBrushPt:
    dc.Put(r.U32(8), PatternBrush(Dib(r, r.U32(16), r.U32(20), r.U32(24), r.U32(28))));
    break;
  case kExtCreateFontIndirectW: dc.Put(r.U32(8), FontOf(r)); break;
  // The palette is not used for colours, but its slot has to be taken. Selecting it changes
  // neither pen, brush nor font.
  case kCreatePalette: dc.Put(r.U32(8), TGdiOther()); break;
  case kRectangle: dc.Rectangle(RectL(r, 8)); break;
  case kEllipse: dc.Ellipse(RectL(r, 8)); break;
  // The corner is given as the full width and height of its ellipse; RoundRect halves them into
  // radii.
  case kRoundRect: dc.RoundRect(RectL(r, 8), SizeL(r, 24)); break;
  case kArc: dc.Arc(RectL(r, 8), PointL(r, 24), PointL(r, 32), TGdiContext::TArc::Open); break;
  case kChord: dc.Arc(RectL(r, 8), PointL(r, 24), PointL(r, 32), TGdiContext::TArc::Chord); break;
  case kPie: dc.Arc(RectL(r, 8), PointL(r, 24), PointL(r, 32), TGdiContext::TArc::Pie); break;
  // The bounds at 8 to 23 are passed over, the count is at 24 and the points begin at 28.
  case kPolygon:
  case kPolygon16: dc.Polygons({Points(r, 28, r.U32(24), type == kPolygon16)}); break;
  case kPolyline:
  case kPolyline16: dc.Polyline(Points(r, 28, r.U32(24), type == kPolyline16), false); break;
  // The "To" records start at the current position and move it, which is what the last argument
  // says.
  case kPolylineTo:
  case kPolylineTo16: dc.Polyline(Points(r, 28, r.U32(24), type == kPolylineTo16), true); break;
  case kPolyBezier:
  case kPolyBezier16: dc.PolyBezier(Points(r, 28, r.U32(24), type == kPolyBezier16), false); break;
  case kPolyBezierTo:
  case kPolyBezierTo16: dc.PolyBezier(Points(r, 28, r.U32(24), type == kPolyBezierTo16), true); break;
  case kPolyPolygon:
  case kPolyPolygon16: PlayPolyPoly(dc, r, type == kPolyPolygon16, true); break;
  case kPolyPolyline:
  case kPolyPolyline16: PlayPolyPoly(dc, r, type == kPolyPolyline16, false); break;
  case kSetPixel: dc.Pixel(PointL(r, 8), ColorRef(r.U32(16))); break;
  // Between these two records the drawing calls collect into a path instead of painting.
  case kBeginPath: dc.BeginPath(); break;
  case kEndPath: dc.EndPath(); break;
  case kCloseFigure: dc.CloseFigure(); break;
  case kAbortPath: dc.AbortPath(); break;
  case kFillPath: dc.FillPath(true, false); break;
  case kStrokePath: dc.FillPath(false, true); break;
  case kStrokeAndFillPath: dc.FillPath(true, true); break;
  case kSelectClipPath: dc.SelectClipPath(r.U32(8)); break;
  case kExtTextOutA:
  case kExtTextOutW: PlayText(dc, r, type == kExtTextOutW); break;
  case kBitBlt:
  case kStretchBlt:
  case kStretchDiBits:
  case kSetDiBitsToDevice: PlayBitmap(dc, r, type); break;
  // An unknown type is not an error: the loop goes on by its size.
  default: break;
  }
  return true;
}

}  // namespace

// Finds the picture's size and scale. Nothing is returned when the bytes are too short, the first
// record is not a header or the signature differs.
std::optional<TEmfPlayer::THeader> TEmfPlayer::ReadHeader(const TMetafileBytes& bytes) {
  if (!bytes.Has(0, kHeaderSize) || bytes.U32(0) != kHeader || bytes.U32(40) != kSignature) return std::nullopt;
  THeader header;
  const QSizeF device = SizeL(bytes, 72), millimetres = SizeL(bytes, 80);
  // A device of 1920 pixels over 480 mm gives 4 pixels per millimetre. If one of the four numbers
  // is not positive, 96 dots per inch are assumed, which also avoids a division by zero.
  header.PixelsPerMm = device.width() > 0 && device.height() > 0 && millimetres.width() > 0 && millimetres.height() > 0
                           ? QSizeF(device.width() / millimetres.width(), device.height() / millimetres.height())
                           : QSizeF(96 / 25.4, 96 / 25.4);
  header.Frame = RectL(bytes, 24);
  if (header.Frame.width() > 0 && header.Frame.height() > 0) {
    const QRectF& f = header.Frame;
    // The frame counts hundredths of a millimetre, hence the 100: a width of 10000 at 4 pixels per
    // millimetre becomes 400 pixels.
    const double sx = header.PixelsPerMm.width() / 100, sy = header.PixelsPerMm.height() / 100;
    header.Reference = QRectF(f.left() * sx, f.top() * sy, f.width() * sx, f.height() * sy);
  } else {
    // Bounds are inclusive device pixels.
    const QRectF bounds = RectL(bytes, 8);
    // Bounds from 0 to 99 cover 100 pixels, so one is added each way.
    header.Reference = QRectF(bounds.topLeft(), bounds.size() + QSizeF(1, 1));
    // An empty frame tells the caller that the file gives no usable physical size.
    header.Frame = QRectF();
  }
  return header;
}

// False means the header was not accepted and nothing was drawn. A picture that breaks off later
// still counts as played, with the part drawn so far.
bool TEmfPlayer::Play(const TMetafileBytes& bytes, QPainter& painter, const QRectF& frame) {
  const std::optional<THeader> header = ReadHeader(bytes);
  if (!header) return false;
  // The context saves the painter's state and gives it back in its destructor, so each way out of
  // the loop leaves the painter as it came.
  TGdiContext dc(painter, frame, header->Reference, header->PixelsPerMm);
  qint64 at = 0;
  // The walk starts at 0, so the header passes through PlayRecord as well, where it has no case
  // and does nothing.
  for (qint64 records = 0; records < kMaxMetafileRecords && bytes.Has(at, 8); ++records) {
    const qint64 size = bytes.U32(at + 4);
    // A record cut off by the end of the bytes, or one too small to move on, ends the picture.
    if (size < 8 || size % 4 != 0 || !bytes.Has(at, size)) break;
    // Spent stops a picture that has used up its drawing budget, even if records remain.
    if (!PlayRecord(dc, bytes.U32(at), bytes.Sub(at, size)) || dc.Spent()) break;
    at += size;
  }
  return true;
}
