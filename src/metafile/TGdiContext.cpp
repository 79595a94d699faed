/*
 * Keeps the state of a GDI device context and carries out its drawing calls on a QPainter.
 * Coordinates arrive in logical units, and Device combines the world, page and frame mappings into
 * the transform that turns them into painter pixels. Shapes meet in Paint, which draws them at
 * once or, inside a path bracket, adds them to FPath for a later FillPath or SelectClipPath. The
 * clip is held in device pixels within FBounds and reaches the painter lazily through ApplyClip.
 * Work is counted against a budget by Count, so that a costly picture comes to an end.
 */
#include "metafile/TGdiContext.h"

#include "metafile/TMetafileLimits.h"

#include <QPainter>

#include <cmath>

namespace {

// Millimetres per logical unit of the metric mapping modes (MM_LOMETRIC to MM_TWIPS).
constexpr double kMetricMm[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};

// Qt refuses pens this wide or wider (whatever the units) and draws them a pixel wide.
constexpr double kMaxPenWidth = 32'000;

// The finite test is needed beside the size limit, since a comparison with NaN is false and would
// let it through.
bool Finite(const QTransform& t) {
  for (const double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
    if (!std::isfinite(v) || std::abs(v) > 1e12) return false;
  return true;
}

// The area a world transform keeps; none is a degenerate one, which GDI refuses.
bool Invertible(const QTransform& t) { return Finite(t) && std::abs(t.determinant()) > 1e-12; }

}  // namespace

TGdiContext::TGdiContext(QPainter& painter, const QRectF& frame, const QRectF& reference, QSizeF pixelsPerMm)
    : FPainter(painter),
      FFrame(frame),
      FPixelsPerMm(pixelsPerMm),
      FMaxPoints(kMaxMetafilePoints) {
  // Paired with the restore in the destructor; clip, transform and hints set in between do not
  // reach the caller.
  FPainter.save();
  FPainter.setRenderHint(QPainter::Antialiasing);
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QTransform outer = FPainter.worldTransform();
  // The frame in device pixels, rounded as its edges are drawn.
  const QRectF onDevice = outer.mapRect(frame);
  // A QRect built from two points includes both, hence the 1 taken off: edges at 10 and 20 give
  // pixels 10 to 19.
  FFrameRect = QRect(QPoint(qRound(onDevice.left()), qRound(onDevice.top())),
                     QPoint(qRound(onDevice.right()) - 1, qRound(onDevice.bottom()) - 1));
  // Maps the picture's reference pixels onto the frame. With a reference 400 wide from 0 and a
  // frame 100 wide from 10, the scale is 0.25 and x = 200 lands at 60. A reference without area is
  // just moved to the frame's corner.
  if (reference.width() != 0 && reference.height() != 0) {
    const double sx = frame.width() / reference.width(), sy = frame.height() / reference.height();
    FReference = QTransform(sx, 0, 0, sy, frame.left() - reference.left() * sx, frame.top() - reference.top() * sy);
  } else {
    FReference = QTransform::fromTranslate(frame.left(), frame.top());
  }
  // From here on FReference ends in the painter's device pixels, which lets the drawing code set
  // the painter's transform outright.
  FReference *= outer;
  FBounds = QRegion(FFrameRect);
  // A clip the caller had set keeps its force, because SetClip cuts later clips to FBounds.
  if (FPainter.hasClipping()) FBounds &= outer.map(FPainter.clipRegion());
  FState.Clip = FBounds;
  FObjects.resize(16);
}

TGdiContext::~TGdiContext() { FPainter.restore(); }

bool TGdiContext::Count(qint64 points) {
  // An empty shape costs one as well, so a long run of empty calls also uses up the budget.
  FPoints += std::max<qint64>(1, points);
  return !Spent();
}

// Computed afresh at each call, so a change of mode, extent, origin or world transform counts from
// the next drawing on.
QTransform TGdiContext::Device() const {
  const TGdiState& s = FState;
  double sx = 1, sy = 1;
  if (s.MapMode == kMapIsotropic || s.MapMode == kMapAnisotropic) {
    sx = s.ViewportExt.width() / s.WindowExt.width();
    sy = s.ViewportExt.height() / s.WindowExt.height();
    if (s.MapMode == kMapIsotropic) {
      // The isotropic mode uses the smaller scale for both axes and keeps their signs: 2 and -0.5
      // become 0.5 and -0.5.
      const double m = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(m, sx), sy = std::copysign(m, sy);
    }
  } else if (s.MapMode >= 2 && s.MapMode <= 6) {
    // The metric modes count y upwards.
    sx = kMetricMm[s.MapMode - 2] * FPixelsPerMm.width();
    sy = -kMetricMm[s.MapMode - 2] * FPixelsPerMm.height();
  }
  // The window origin lands on the viewport origin. With scale 0.5, window origin 100 and viewport
  // origin 10, x = 300 gives 300 * 0.5 - 40 = 110.
  const QTransform page(sx, 0, 0, sy, s.ViewportOrg.x() - s.WindowOrg.x() * sx,
                        s.ViewportOrg.y() - s.WindowOrg.y() * sy);
  // Qt applies the leftmost factor first, so the order is world, page, frame.
  return s.World * page * FReference;
}

void TGdiContext::SetMapMode(int mode) {
  if (mode >= 1 && mode <= 8) FState.MapMode = mode;
}

void TGdiContext::SetWindowExt(QSizeF extent) {
  // A zero extent would divide by zero; GDI refuses it.
  if (extent.width() != 0 && extent.height() != 0) FState.WindowExt = extent;
}

void TGdiContext::SetViewportExt(QSizeF extent) {
  // A zero viewport extent would flatten the picture to a line, so the old extent stays.
  if (extent.width() != 0 && extent.height() != 0) FState.ViewportExt = extent;
}

void TGdiContext::SetWorldTransform(const QTransform& transform) {
  if (Invertible(transform)) FState.World = transform;
}

void TGdiContext::ModifyWorldTransform(const QTransform& transform, std::uint32_t mode) {
  // The change is tried on a copy, so a result that cannot be inverted leaves the world transform
  // as it was.
  QTransform world = FState.World;
  // Mode 1 resets, 2 applies the new transform before the present one, 3 after it and 4 replaces
  // it.
  if (mode == 1) world = QTransform();
  else if (mode == 2) world = transform * world;
  else if (mode == 3) world = world * transform;
  else if (mode == 4) world = transform;
  else return;
  if (Invertible(world)) FState.World = world;
}

// Puts the object into the lowest free slot, for callers whose objects come without a number.
// Slots emptied by Delete are thus used again first.
void TGdiContext::Create(TGdiObject object) {
  for (TGdiObject& slot : FObjects) {
    if (std::holds_alternative<std::monostate>(slot)) {
      slot = std::move(object);
      return;
    }
  }
  // A full table drops the object without a sign.
  if (qint64(FObjects.size()) < kMaxObjects) FObjects.push_back(std::move(object));
}

// Stores under the number the record gives and replaces what was there. Slots skipped by the
// growth stay empty, and the bound keeps a huge number from allocating a huge table.
void TGdiContext::Put(std::uint32_t index, TGdiObject object) {
  if (index >= kMaxObjects) return;
  if (index >= FObjects.size()) FObjects.resize(index + 1);
  FObjects[index] = std::move(object);
}

// Copies the object into the state, so deleting its slot afterwards does not touch the pen, brush
// or font in use. An empty slot or another kind of object changes nothing.
void TGdiContext::Select(std::uint32_t index) {
  if (index & 0x80000000u) return SelectStock(index & 0x7FFFFFFFu);
  if (index >= FObjects.size()) return;
  const TGdiObject& object = FObjects[index];
  if (const auto* pen = std::get_if<TGdiPen>(&object)) FState.Pen = *pen;
  else if (const auto* brush = std::get_if<TGdiBrush>(&object)) FState.Brush = *brush;
  else if (const auto* font = std::get_if<TGdiFont>(&object)) FState.Font = *font;
}

void TGdiContext::SelectStock(std::uint32_t stock) {
  // Stock brushes 0 to 4 run from white to black, and the stock number is the index.
  static const int kGreys[] = {255, 192, 128, 64, 0};
  if (stock <= 4) FState.Brush = SolidBrush(QColor(kGreys[stock], kGreys[stock], kGreys[stock]));
  else if (stock == 5) FState.Brush = NullBrush();
  else if (stock == 6) {
    FState.Pen = TGdiPen{};
    FState.Pen.Color = Qt::white;
  } else if (stock == 7) FState.Pen = TGdiPen{};
  else if (stock == 8) FState.Pen = NullPen();
  else if ((stock >= 10 && stock <= 14) || stock == 16 || stock == 17) FState.Font = TGdiFont{};
  else if (stock == 18) FState.Brush = TGdiBrush{};
  else if (stock == 19) FState.Pen = TGdiPen{};
}

// The slot is emptied, not removed, because the numbers of the objects behind it must stay the
// same.
void TGdiContext::Delete(std::uint32_t index) {
  if (index < FObjects.size()) FObjects[index] = std::monostate();
}

void TGdiContext::Save() {
  // Past the bound a save is ignored.
  if (qint64(FSaved.size()) < kMaxSavedStates) FSaved.push_back(FState);
}

void TGdiContext::Restore(std::int32_t which) {
  const qint64 depth = static_cast<qint64>(FSaved.size());
  // Negative numbers count back from the latest save, positive ones from the first, starting at 1.
  // With three saves, -1 gives index 2 and 2 gives index 1.
  const qint64 keep = which < 0 ? depth + which : qint64(which) - 1;
  if (keep < 0 || keep >= depth) return;
  const QRegion clip = FState.Clip;
  FState = FSaved[static_cast<std::size_t>(keep)];
  // The restored state and those saved after it are gone from the stack.
  FSaved.resize(static_cast<std::size_t>(keep));
  // Setting a region on the painter is put off, and skipped when the restored clip is the same.
  if (!(clip == FState.Clip)) FClipDirty = true;
}

void TGdiContext::SetClip(const QRegion& clip) {
  // A region split into ever more pieces slows every drawing after; past the
  // bound the clip stays as it was.
  if (clip.rectCount() > kMaxClipRects) return;
  // The cut with FBounds keeps the modes that add or replace a region from reaching outside the
  // frame.
  FState.Clip = clip & FBounds;
  FClipDirty = true;
}

void TGdiContext::IntersectClip(const QRectF& logical) {
  // The rectangle is mapped as a polygon because a world transform can rotate it, and then it is
  // no longer a rectangle on the device.
  SetClip(FState.Clip & QRegion(Device().map(QPolygonF(logical.normalized())).toPolygon()));
}

void TGdiContext::ExcludeClip(const QRectF& logical) {
  SetClip(FState.Clip - QRegion(Device().map(QPolygonF(logical.normalized())).toPolygon()));
}

void TGdiContext::ResetClip() { SetClip(FBounds); }

void TGdiContext::ClipToDeviceRects(const std::vector<QRectF>& rects, std::uint32_t mode) {
  QRegion region;
  // FReference is used alone, since these rectangles are in the picture's device pixels already.
  // They are joined first, so that the mode applies to the region as a whole.
  for (const QRectF& rect : rects) region |= QRegion(FReference.map(QPolygonF(rect.normalized())).toPolygon());
  if (mode == 1) SetClip(FState.Clip & region);
  else if (mode == 2) SetClip(FState.Clip | region);
  else if (mode == 3) SetClip(FState.Clip ^ region);
  else if (mode == 4) SetClip(FState.Clip - region);
  else if (mode == 5) SetClip(region);
}

void TGdiContext::ApplyClip() {
  if (!FClipDirty) return;
  // The painter reads a clip region in its current coordinates, and this one is in device pixels,
  // so the transform has to be the identity first. Callers set their own transform afterwards.
  FPainter.setWorldTransform(QTransform());
  FPainter.setClipRegion(FState.Clip);
  FClipDirty = false;
}

// The scale is the number of device pixels per logical unit. The returned width is logical, for a
// painter that carries the mapping.
QPen TGdiContext::Pen(double scale) const {
  const TGdiPen& p = FState.Pen;
  if (p.Null) return Qt::NoPen;
  QPen pen(p.Color);
  // GDI draws a styled pen wider than a pixel solid.
  pen.setStyle(p.Style != Qt::SolidLine && p.Width * scale > 1 ? Qt::SolidLine : p.Style);
  pen.setCapStyle(p.Cap);
  pen.setJoinStyle(p.Join);
  // GDI draws a pen thinner than a pixel one pixel wide.
  if (!(p.Width * scale >= 1) || !std::isfinite(p.Width * scale)) {
    // The test is written as a negation so that a width that is not a number lands here too.
    pen.setWidth(0);
    pen.setCosmetic(true);
  } else {
    // Capped both in logical units and, through the division by scale, in device pixels. The scale
    // is not zero here, as width times scale reached 1.
    pen.setWidthF(std::min({p.Width, kMaxDeviceCoordinate / scale, kMaxPenWidth}));
    pen.setCosmetic(false);
  }
  return pen;
}

QBrush TGdiContext::Brush() const {
  const TGdiBrush& b = FState.Brush;
  if (b.Null) return Qt::NoBrush;
  // A pattern brush whose bitmap could not be read falls back to its plain colour.
  if (b.Style == Qt::TexturePattern) return b.Pattern.isNull() ? QBrush(b.Color) : QBrush(b.Pattern);
  return QBrush(b.Color, b.Style);
}

// Draws a finished bracket. Its points were mapped when they were recorded, so the painter works
// without a transform.
void TGdiContext::PaintDevice(const QPainterPath& path, bool fill, bool stroke) {
  ApplyClip();
  FPainter.setWorldTransform(QTransform());
  FPainter.setBackgroundMode(FState.Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  FPainter.setBackground(FState.BkColor);
  if (fill && !FState.Brush.Null) FPainter.fillPath(path, Brush());
  // The path is in device pixels already; its pen is as wide as the mapping made it.
  const double scale = std::sqrt(std::abs(Device().determinant()));
  // The root of the determinant is the mean scale of both axes: 2 across and 8 down give 4.
  if (stroke && !FState.Pen.Null && std::isfinite(scale)) {
    QPen pen = Pen(scale);
    // Without a transform on the painter the width has to be scaled by hand: 3 units at scale 2
    // become 6 pixels.
    if (!pen.isCosmetic()) pen.setWidthF(std::min(pen.widthF() * scale, kMaxPenWidth));
    FPainter.strokePath(path, pen);
  }
}

// The common way out for shapes in logical units. The points are counted before anything else, so
// shapes that go into a path or cannot be mapped use up the budget too.
void TGdiContext::Paint(const QPainterPath& path, bool fill, bool stroke, bool continues) {
  if (!Count(path.elementCount())) return;
  const QTransform device = Device();
  if (!Finite(device)) return;
  // Points are mapped as they are recorded, so a later change of mapping does not move them.
  if (FInPath) {
    if (FPath.elementCount() + path.elementCount() > kMaxPolyPoints) return;
    // Joining keeps a line drawn from the current position in the same figure, which CloseFigure
    // and the fill depend on. A shape with a start of its own becomes a new figure.
    if (continues && FPath.elementCount() > 0) FPath.connectPath(device.map(path));
    else FPath.addPath(device.map(path));
    return;
  }
  ApplyClip();
  // The painter carries the mapping here, so pen widths stretch with the shape.
  FPainter.setWorldTransform(device);
  FPainter.setBackgroundMode(FState.Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  FPainter.setBackground(FState.BkColor);
  if (fill && !FState.Brush.Null) FPainter.fillPath(path, Brush());
  if (stroke && !FState.Pen.Null) FPainter.strokePath(path, Pen(std::sqrt(std::abs(device.determinant()))));
}

void TGdiContext::MoveTo(QPointF at) {
  FState.Current = at;
  // Inside a bracket a move begins a new figure. Outside it just sets the position and costs
  // nothing.
  if (FInPath && Count(1)) FPath.moveTo(Device().map(at));
}

void TGdiContext::LineTo(QPointF to) {
  QPainterPath path(FState.Current);
  path.lineTo(to);
  // Set after the path has taken the old position as its start.
  FState.Current = to;
  Paint(path, false, true, true);
}

void TGdiContext::Polyline(const QPolygonF& points, bool fromCurrent) {
  if (points.isEmpty()) return;
  QPainterPath path(fromCurrent ? FState.Current : points.front());
  // Without a current position to start from, the first point is the start, so the lines begin
  // with the second.
  for (qsizetype i = fromCurrent ? 0 : 1; i < points.size(); ++i) path.lineTo(points[i]);
  if (fromCurrent) FState.Current = points.back();
  Paint(path, false, true, fromCurrent);
}

void TGdiContext::PolyBezier(const QPolygonF& points, bool fromCurrent) {
  if (points.isEmpty()) return;
  const qsizetype first = fromCurrent ? 0 : 1;
  QPainterPath path(fromCurrent ? FState.Current : points.front());
  // A curve takes three points, and one or two left over are ignored: 7 points from the current
  // position make two curves.
  for (qsizetype i = first; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
  // Taken from the path, not from the last point, which may be one of those left over.
  if (fromCurrent) FState.Current = path.currentPosition();
  Paint(path, false, true, fromCurrent);
}

void TGdiContext::Polygons(const std::vector<QPolygonF>& polygons) {
  QPainterPath path;
  path.setFillRule(FState.FillRule);
  for (const QPolygonF& polygon : polygons) {
    // A single point has no edge to draw or fill.
    if (polygon.size() < 2) continue;
    path.addPolygon(polygon);
    path.closeSubpath();
  }
  Paint(path, true, true);
}

void TGdiContext::Rectangle(const QRectF& rect) {
  QPainterPath path;
  path.addRect(rect.normalized());
  Paint(path, true, true);
}

void TGdiContext::RoundRect(const QRectF& rect, QSizeF corner) {
  QPainterPath path;
  path.addRoundedRect(rect.normalized(), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
  Paint(path, true, true);
}

void TGdiContext::Ellipse(const QRectF& rect) {
  QPainterPath path;
  path.addEllipse(rect.normalized());
  Paint(path, true, true);
}

void TGdiContext::Arc(const QRectF& box, QPointF start, QPointF end, TArc kind) {
  const QRectF rect = box.normalized();
  // A box without width or height would make the radii below zero and divide by them.
  if (rect.isEmpty()) return;
  const QPointF c = rect.center();
  const double rx = rect.width() / 2, ry = rect.height() / 2;
  // The angles where the lines from the centre through start and end meet the
  // ellipse, as the ellipse's own parameter; GDI draws counter-clockwise.
  const auto angle = [&](QPointF p) { return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / M_PI; };
  const double from = angle(start);
  // Angles run from 0 at the right to 90 at the top. From 90 to 0 the difference is -90, which
  // becomes a sweep of 270; equal points give the full ellipse.
  double sweep = angle(end) - from;
  if (sweep <= 0) sweep += 360;
  QPainterPath path;
  // A pie starts at the centre, so arcTo draws the first radius and the closing line the second. A
  // chord starts on the curve, and closing it joins the two ends.
  if (kind == TArc::Pie) path.moveTo(c);
  else path.arcMoveTo(rect, from);
  path.arcTo(rect, from, sweep);
  if (kind != TArc::Open) path.closeSubpath();
  Paint(path, kind != TArc::Open, true);
}

void TGdiContext::Pixel(QPointF at, const QColor& color) {
  if (FInPath || !Count(1)) return;
  ApplyClip();
  FPainter.setWorldTransform(QTransform());
  // One device pixel whatever the mapping, which is why the point is mapped by hand.
  FPainter.fillRect(QRectF(Device().map(at), QSizeF(1, 1)), color);
}

void TGdiContext::Bitmap(const QRectF& dest, const QImage& image, const QRectF& source, std::uint32_t rop) {
  // A bitmap counts as four points whatever its size. Inside a path bracket it is not drawn, since
  // a path holds outlines only.
  if (image.isNull() || FInPath || !Count(4)) return;
  const QTransform device = Device();
  if (!Finite(device)) return;
  ApplyClip();
  // A negative extent mirrors the bitmap.
  const QTransform flip = QTransform::fromScale(dest.width() < 0 ? -1 : 1, dest.height() < 0 ? -1 : 1);
  const QRectF target = dest.normalized();
  // The flip is done about the centre of the target, so the picture is mirrored in place and not
  // thrown to the other side of the origin.
  QTransform place = QTransform::fromTranslate(-target.center().x(), -target.center().y()) * flip *
                     QTransform::fromTranslate(target.center().x(), target.center().y()) * device;
  FPainter.setWorldTransform(place);
  // Enlarged, a bitmap's pixels stay sharp squares, as GDI stretches them;
  // reduced, they are averaged.
  const QRectF shown = place.mapRect(target);
  FPainter.setRenderHint(QPainter::SmoothPixmapTransform,
                         shown.width() < source.width() || shown.height() < source.height());
  switch (rop) {
  case 0x008800C6: FPainter.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;  // SRCAND
  case 0x00EE0086: FPainter.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;   // SRCPAINT
  case 0x00660046: FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;  // SRCINVERT
  case 0x00330008: FPainter.setCompositionMode(QPainter::RasterOp_NotSource); break;             // NOTSRCCOPY
  // Other operations are drawn as a plain copy.
  default: break;
  }
  FPainter.drawImage(target, image, source);
  // The mode belongs to the painter, so it is put back before the next shape.
  FPainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Fills through Rectangle with the pen taken away, as an outline would widen the area. Paint reads
// brush and pen from the state, so they are exchanged there and put back. Other operations draw
// nothing.
void TGdiContext::PatBlt(const QRectF& rect, std::uint32_t rop) {
  if (rop == 0x00000042 || rop == 0x00FF0062) {  // BLACKNESS, WHITENESS
    const TGdiBrush brush = FState.Brush;
    const TGdiPen pen = FState.Pen;
    FState.Brush = SolidBrush(rop == 0x00000042 ? QColor(Qt::black) : QColor(Qt::white));
    FState.Pen = NullPen();
    Rectangle(rect);
    FState.Brush = brush;
    FState.Pen = pen;
  } else if (rop == 0x00F00021) {  // PATCOPY
    const TGdiPen pen = FState.Pen;
    FState.Pen = NullPen();
    Rectangle(rect);
    FState.Pen = pen;
  }
}

void TGdiContext::BeginPath() {
  FInPath = true;
  // A new bracket discards a path that was left unused.
  FPath = QPainterPath();
}

void TGdiContext::AbortPath() {
  FInPath = false;
  FPath = QPainterPath();
}

void TGdiContext::CloseFigure() {
  if (FInPath) FPath.closeSubpath();
}

void TGdiContext::FillPath(bool fill, bool stroke) {
  if (FInPath) return;  // GDI fills only a closed bracket
  FPath.setFillRule(FState.FillRule);
  PaintDevice(FPath, fill, stroke);
  // Drawing uses the path up, so a second fill needs a new bracket.
  FPath = QPainterPath();
}

void TGdiContext::SelectClipPath(std::uint32_t mode) {
  if (FInPath) return;
  // The path is in device pixels like the clip, so it is not mapped again.
  const QRegion region(FPath.toFillPolygon().toPolygon(), FState.FillRule);
  if (mode == 1) SetClip(FState.Clip & region);       // RGN_AND
  else if (mode == 5) SetClip(region);                // RGN_COPY
  else if (mode == 2) SetClip(FState.Clip | region);  // RGN_OR
  else if (mode == 4) SetClip(FState.Clip - region);  // RGN_DIFF
  FPath = QPainterPath();
}

TGdiPen GdiPen(std::uint32_t style, double width, std::uint32_t color) {
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                             Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
  TGdiPen pen;
  // The line style is the lowest four bits, and values above 6 take the last entry, a solid line.
  pen.Style = kStyles[std::min<std::uint32_t>(style & 0xF, 6)];
  pen.Null = pen.Style == Qt::NoPen;
  pen.Width = width;
  pen.Color = ColorRef(color);
  // Cap and join are four bits each: 0x2200 gives 2 and 2, a flat cap and a mitre join. Zero means
  // round for both.
  const std::uint32_t cap = style >> 8 & 0xF, join = style >> 12 & 0xF;
  pen.Cap = cap == 1 ? Qt::SquareCap : cap == 2 ? Qt::FlatCap : Qt::RoundCap;
  pen.Join = join == 1 ? Qt::BevelJoin : join == 2 ? Qt::MiterJoin : Qt::RoundJoin;
  return pen;
}

TGdiBrush GdiBrush(std::uint32_t style, std::uint32_t color, std::uint32_t hatch) {
  static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  TGdiBrush brush;
  brush.Color = ColorRef(color);
  brush.Null = style == 1;
  // The hatch number counts for style 2 alone, and numbers past the table take its last pattern.
  if (style == 2) brush.Style = kHatches[std::min<std::uint32_t>(hatch, 5)];
  return brush;
}
