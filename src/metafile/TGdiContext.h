#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <variant>
#include <vector>

class QPainter;

struct TGdiPen {
  bool Null = false;
  Qt::PenStyle Style = Qt::SolidLine;
  double Width = 0;  // logical units; 0 is one device pixel
  QColor Color = Qt::black;
  Qt::PenCapStyle Cap = Qt::RoundCap;
  Qt::PenJoinStyle Join = Qt::RoundJoin;
};

struct TGdiBrush {
  bool Null = false;
  QColor Color = Qt::white;
  Qt::BrushStyle Style = Qt::SolidPattern;  // a hatch, or TexturePattern with Pattern
  QImage Pattern;
};

inline TGdiPen NullPen() {
  TGdiPen pen;
  pen.Null = true;
  return pen;
}
inline TGdiBrush SolidBrush(const QColor& color) {
  TGdiBrush brush;
  brush.Color = color;
  return brush;
}
inline TGdiBrush NullBrush() {
  TGdiBrush brush;
  brush.Null = true;
  return brush;
}
// A brush of a bitmap's pixels; grey where the bitmap could not be read.
inline TGdiBrush PatternBrush(const QImage& pattern) {
  TGdiBrush brush = SolidBrush(Qt::gray);
  brush.Style = Qt::TexturePattern;
  brush.Pattern = pattern;
  return brush;
}

struct TGdiFont {
  QString Face;
  double Height = 0;      // logical; negative: the em, positive: the cell, 0: the default
  double Width = 0;       // average character width, logical; 0: the face's own
  double Escapement = 0;  // tenths of a degree, counter-clockwise
  int Weight = 400;
  bool Italic = false;
  bool Underline = false;
  bool Strike = false;
  int Charset = 0;
};

// Bytes of text in a font's character set (\fcharset's numbers), as Windows reads them.
QString DecodeMetafileText(QByteArrayView bytes, int charset);

// A GDI colour reference, 0x00BBGGRR.
inline QColor ColorRef(std::uint32_t ref) { return QColor(ref & 0xFF, ref >> 8 & 0xFF, ref >> 16 & 0xFF); }

// A pen of a GDI style word (line style, end cap, join) of that width, 0 for a pixel wide.
TGdiPen GdiPen(std::uint32_t style, double width, std::uint32_t color);
// A brush of a GDI brush style (solid, null, hatched) and hatch.
TGdiBrush GdiBrush(std::uint32_t style, std::uint32_t color, std::uint32_t hatch);

// A palette, a region or another object records create and nothing draws with: it
// takes its slot of the table all the same.
struct TGdiOther {};

// A slot of the object table; monostate is a free one.
using TGdiObject = std::variant<std::monostate, TGdiOther, TGdiPen, TGdiBrush, TGdiFont>;

enum : int {
  kMapText = 1,         // MM_TEXT: a logical unit is a device pixel
  kMapIsotropic = 7,    // MM_ISOTROPIC: window onto viewport, one scale
  kMapAnisotropic = 8,  // MM_ANISOTROPIC: window onto viewport
};

// What a device context holds that SaveDC keeps.
struct TGdiState {
  int MapMode = kMapText;
  QPointF WindowOrg, ViewportOrg;
  QSizeF WindowExt{1, 1}, ViewportExt{1, 1};
  QTransform World;
  TGdiPen Pen;
  TGdiBrush Brush;
  TGdiFont Font;
  QColor TextColor = Qt::black;
  QColor BkColor = Qt::white;
  bool Opaque = true;  // background mode OPAQUE
  std::uint32_t TextAlign = 0;
  Qt::FillRule FillRule = Qt::OddEvenFill;
  QPointF Current;
  QRegion Clip;  // device pixels
};

// The device context both players draw through: the mapping from logical units to
// the frame, the object table, the state stack, the clip and the drawing itself.
// Every drawing counts its points against kMaxMetafilePoints.
class TGdiContext {
public:
  // reference: the rectangle of the metafile's own device space that fills frame;
  // pixelsPerMm: that space's resolution, for the metric mapping modes.
  TGdiContext(QPainter& painter, const QRectF& frame, const QRectF& reference, QSizeF pixelsPerMm);
  ~TGdiContext();
  TGdiContext(const TGdiContext&) = delete;
  TGdiContext& operator=(const TGdiContext&) = delete;

  TGdiState& State() { return FState; }
  bool Spent() const { return FPoints > FMaxPoints; }
  // Adds points to the work done; false once the budget is spent.
  bool Count(qint64 points);

  void SetMapMode(int mode);
  void SetWindowOrg(QPointF origin) { FState.WindowOrg = origin; }
  void SetViewportOrg(QPointF origin) { FState.ViewportOrg = origin; }
  void SetWindowExt(QSizeF extent);
  void SetViewportExt(QSizeF extent);
  void SetWorldTransform(const QTransform& transform);
  // mode: 1 identity, 2 multiply before, 3 multiply after, 4 set.
  void ModifyWorldTransform(const QTransform& transform, std::uint32_t mode);

  // A metafile's objects: Create takes the lowest free slot, Put the one named.
  void Create(TGdiObject object);
  void Put(std::uint32_t index, TGdiObject object);
  void Select(std::uint32_t index);
  void SelectStock(std::uint32_t stock);
  void Delete(std::uint32_t index);

  void Save();
  // relative below zero: that many states back; above zero: the state of that number.
  void Restore(std::int32_t which);

  void IntersectClip(const QRectF& logical);
  void ExcludeClip(const QRectF& logical);
  void ResetClip();
  // A region of the metafile's device space (not logical units), combined with the
  // clip by mode: 1 and, 2 or, 3 xor, 4 difference, 5 copy.
  void ClipToDeviceRects(const std::vector<QRectF>& rects, std::uint32_t mode);

  void MoveTo(QPointF at);
  void LineTo(QPointF to);
  // Lines through points; from the current position, which moves, when fromCurrent.
  void Polyline(const QPolygonF& points, bool fromCurrent);
  // Cubic Béziers: a start point and three points each (or three each from the current position).
  void PolyBezier(const QPolygonF& points, bool fromCurrent);
  void Polygons(const std::vector<QPolygonF>& polygons);
  void Rectangle(const QRectF& rect);
  void RoundRect(const QRectF& rect, QSizeF corner);
  void Ellipse(const QRectF& rect);
  enum class TArc { Open, Chord, Pie };
  void Arc(const QRectF& rect, QPointF start, QPointF end, TArc kind);
  void Pixel(QPointF at, const QColor& color);
  // Text at a logical point, each character advanced by dx where given.
  void Text(QPointF at, const QString& text, const std::vector<double>& dx, std::uint32_t options, const QRectF& rect);
  // A bitmap's part source (its pixels, rows from the top) stretched onto dest.
  void Bitmap(const QRectF& dest, const QImage& image, const QRectF& source, std::uint32_t rop);
  // A raster operation with no bitmap: the brush, black or white over rect.
  void PatBlt(const QRectF& rect, std::uint32_t rop);

  void BeginPath();
  void EndPath() { FInPath = false; }
  void AbortPath();
  void CloseFigure();
  void FillPath(bool fill, bool stroke);
  void SelectClipPath(std::uint32_t mode);

private:
  QTransform Device() const;
  QPen Pen(double scale) const;
  QBrush Brush() const;
  void ApplyClip();
  void SetClip(const QRegion& clip);
  // Fills and strokes a logical path, or adds it to the open path.
  void Paint(const QPainterPath& path, bool fill, bool stroke, bool continues = false);
  void PaintDevice(const QPainterPath& path, bool fill, bool stroke);

  QPainter& FPainter;
  QRectF FFrame;
  QRect FFrameRect;
  QRegion FBounds;        // the frame, within the painter's own clip, in device pixels
  QTransform FReference;  // the metafile's device space onto the frame
  QSizeF FPixelsPerMm;
  TGdiState FState;
  std::vector<TGdiState> FSaved;
  std::vector<TGdiObject> FObjects;
  bool FClipDirty = true;
  bool FInPath = false;
  QPainterPath FPath;  // device pixels
  qint64 FPoints = 0;
  qint64 FMaxPoints;
};
