/*
 * Builds documents that repeat one large generated PNG, and plain ones with as many paragraphs,
 * then puts both through the same sequence in one view: first paint, pictures settled, page downs,
 * zoom steps. Each case first runs the plain document untimed, then times pictures and plain, and
 * prints the pictures' times with ratios to the plain ones. The view is shared, so each
 * measurement begins by resetting its zoom and document.
 */
#include "PictureBench.h"

#include "BenchReport.h"
#include "document/TDocumentBuilder.h"
#include "richtext/TPictureCache.h"
#include "richtext/TRichView.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr QSize kViewSize(1008, 618);
constexpr int kSteps = 5;

double Ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// A picture of side pixels that is not one colour, so that it decodes as a photograph does.
QByteArray Png(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Red and green are gradients scaled to 0..255: with side 630, x = 315 gives 315 * 255 / 630 =
    // 127. Blue, the low byte of x ^ y, changes at every pixel step.
    for (int x = 0; x < side; ++x) line[x] = qRgb(x * 255 / side, y * 255 / side, (x ^ y) & 0xFF);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// count pictures of the given bytes, each shown twips wide and high, a line of text after each.
TRichDocument Pictures(const QByteArray& png, int count, int twips) {
  TDocumentBuilder doc;
  for (int i = 0; i < count; ++i) {
    TPicture picture;
    picture.Kind = TPictureKind::Png;
    // Twips are 1440 to the inch, so 720 shows the picture half an inch wide, however many pixels
    // it has.
    picture.Width = picture.Height = twips;
    doc.AppendPicture(picture, png, 0);
    doc.EndParagraph(0);
    doc.AppendText(QStringLiteral("picture %1").arg(i), 0);
    doc.EndParagraph(0);
  }
  return doc.Finish();
}

// As many paragraphs of text as the pictures' document has.
TRichDocument Plain(int count) {
  TDocumentBuilder doc;
  // Two for each picture, its own paragraph and its caption's: 120 pictures are matched by 240
  // paragraphs.
  for (int i = 0; i < 2 * count; ++i) {
    if (i > 0) doc.EndParagraph(0);
    doc.AppendText(QStringLiteral("plain text of a plain paragraph, much as chapters have it"), 0);
  }
  return doc.Finish();
}

struct TFigures {
  double FirstPaint = 0;
  double Shown = 0;  // until the first screen's pictures are painted in
  double PageDown = 0;
  double Zoom = 0;
};

// The repaint has to follow the settling, since a frame painted earlier may lack pictures still
// being decoded.
void Settle(TRichView& view) {
  TPictureCache::SettleDecodes();
  view.viewport()->repaint();
}

TFigures Measure(TRichView& view, const TRichDocument& doc) {
  TFigures f;
  view.SetZoom(1.0);
  // Dropping the previous document and settling here keeps its teardown and leftover decodes out
  // of the times. The copy is also made before the clock starts, then moved in.
  view.SetDocument(TRichDocument());
  Settle(view);
  TRichDocument copy = doc;
  QElapsedTimer timer;
  timer.start();
  view.SetDocument(std::move(copy));
  view.viewport()->repaint();
  f.FirstPaint = Ms(timer);
  Settle(view);
  // The timer has run on since before SetDocument, so this figure includes the first paint.
  f.Shown = Ms(timer);
  // The slowest step of each kind: what the reader waits for.
  for (int i = 0; i < kSteps; ++i) {
    timer.restart();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    view.viewport()->repaint();
    f.PageDown = std::max(f.PageDown, Ms(timer));
  }
  qreal zoom = 1.0;
  for (int i = 0; i < kSteps; ++i) {
    // The factor compounds, 1.1, 1.21, up to about 1.61, so each step asks for a size this run has
    // not yet shown.
    zoom *= 1.1;
    timer.restart();
    view.SetZoom(zoom);
    view.viewport()->repaint();
    f.Zoom = std::max(f.Zoom, Ms(timer));
  }
  Settle(view);
  return f;
}

}  // namespace

int PictureHostile(bool smoke, const char* only) {
  TRichView view;
  view.resize(kViewSize);
  view.show();
  QApplication::processEvents();
  const QByteArray png = Png(smoke ? 630 : 6300);
  struct TCase {
    const char* Name;
    int Count;
    int Twips;
  };
  const TCase cases[] = {{"pictures_half_inch", 120, 720}, {"pictures_two_inches", 60, 2880}};
  for (const TCase& c : cases) {
    // A null or empty name runs both cases; a name matching neither prints nothing and still
    // returns 0.
    if (only && *only && std::strcmp(only, c.Name) != 0) continue;
    const TRichDocument pictures = Pictures(png, c.Count, c.Twips);
    const TRichDocument plain = Plain(c.Count);
    Measure(view, plain);  // fonts loaded, untimed
    const TFigures a = Measure(view, pictures);
    const TFigures b = Measure(view, plain);
    view.SetDocument(TRichDocument());
    const std::string name = std::string("hostile ") + c.Name + ", ";
    PrintFigure((name + "first paint").c_str(), a.FirstPaint, "ms");
    PrintFigure((name + "first paint / plain").c_str(), a.FirstPaint / b.FirstPaint, "x");
    PrintFigure((name + "pictures shown").c_str(), a.Shown, "ms");
    PrintFigure((name + "page down").c_str(), a.PageDown, "ms");
    PrintFigure((name + "page down / plain").c_str(), a.PageDown / b.PageDown, "x");
    PrintFigure((name + "zoom step").c_str(), a.Zoom, "ms");
    PrintFigure((name + "zoom step / plain").c_str(), a.Zoom / b.Zoom, "x");
    std::fflush(stdout);
  }
  return 0;
}
