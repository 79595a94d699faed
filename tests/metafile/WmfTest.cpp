/*
 * Plays small Windows metafiles and checks the pixels they leave, and the size read from their
 * header. Records are chained on a TWmfWriter, closed by Bytes() and played by Played(). The
 * default box of 1000 units fills the 100-pixel frame at (10, 10), so ten units are a pixel and
 * unit 500 falls at 60 in the image. Objects are named by their slot alone, so the order in which
 * a test creates them decides which numbers it may select.
 */
#include "TMetafileWriter.h"

#include <QTest>

namespace {

// Styles given to Pen() and Brush() when an object is created, not handles to select.
constexpr int kNullPen = 5, kNullBrush = 1;
const std::int64_t kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255);

bool Near(QRgb pixel, QColor expected) {
  const QColor c(pixel);
  return qAbs(c.red() - expected.red()) < 40 && qAbs(c.green() - expected.green()) < 40 &&
         qAbs(c.blue() - expected.blue()) < 40;
}

// A red square brush and no pen, selected: objects 0 and 1.
TWmfWriter RedFill() {
  TWmfWriter w;
  // No record says which slot its object takes: the first free one is used, so the brush is 0 and
  // the pen 1. Tests that add objects to this count on from 2.
  w.Brush(0, kRed).Select(0).Pen(kNullPen, 0, 0).Select(1);
  return w;
}

}  // namespace

// Windows metafiles played into a frame, checked by the pixels they leave.
class WmfTest : public QObject {
  Q_OBJECT

private slots:
  // Each picture leaves red at the first point and white at the second.
  void ARecordDrawsWhereItsMappingPutsIt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("placeable");
    QTest::addColumn<QPoint>("red");
    QTest::addColumn<QPoint>("white");
    QTest::newRow("placeable box onto the frame")
        << RedFill().Rectangle(250, 250, 750, 750).Bytes() << true << QPoint(60, 60) << QPoint(20, 20);
    // The box is 100 units wide, so here a unit is a pixel. The rectangle fills the frame, and the
    // white point lies in the margin outside it.
    QTest::newRow("a box not at the origin")
        << RedFill().Rectangle(500, 500, 600, 600).Bytes(true, QRect(500, 500, 100, 100)) << true << QPoint(60, 60)
        << QPoint(115, 115);
    // With no placeable header the window alone sets the scale: 200 units from 100 on, of which
    // the rectangle takes the first half each way.
    QTest::newRow("plain, its window from the records")
        << RedFill().MapMode(8).WindowOrg(100, 100).WindowExt(200, 200).Rectangle(100, 100, 200, 200).Bytes(false)
        << false << QPoint(30, 30) << QPoint(90, 90);
    // With a height of -200 the top of the frame is y = 0 and its bottom y = -200, so -100 to -200
    // is the lower half.
    QTest::newRow("a window counting y upwards")
        << RedFill().MapMode(8).WindowOrg(0, 0).WindowExt(200, -200).Rectangle(0, -100, 100, -200).Bytes(false) << false
        << QPoint(30, 90) << QPoint(30, 30);
    // The window's 2000 units replace the box's 1000, so the rectangle reaches only to 60 in the
    // image.
    QTest::newRow("the window changed after the box")
        << RedFill().MapMode(8).WindowOrg(0, 0).WindowExt(2000, 2000).Rectangle(0, 0, 1000, 1000).Bytes() << true
        << QPoint(30, 30) << QPoint(90, 90);
    QTest::newRow("an ellipse leaves its corners")
        << RedFill().Record(0x0418, {1000, 1000, 0, 0}).Bytes() << true << QPoint(60, 60) << QPoint(13, 13);
    // The corners are 400 units across, a radius of 20 pixels. The white point is 2 pixels in from
    // the corner both ways, outside the curve.
    QTest::newRow("a rounded rectangle leaves its corners")
        << RedFill().Record(0x061C, {400, 400, 1000, 1000, 0, 0}).Bytes() << true << QPoint(60, 14) << QPoint(12, 12);
    // A count and then the points, here x first, unlike the rectangle's parameters.
    QTest::newRow("a triangle") << RedFill().Record(0x0324, {3, 0, 0, 1000, 0, 0, 1000}).Bytes() << true
                                << QPoint(25, 25) << QPoint(90, 90);
    // Parameters run backwards: the end (500, 0), the start (1000, 500), then the box. The arc
    // goes counterclockwise from the right to the top.
    QTest::newRow("a pie of the upper right quarter")
        << RedFill().Record(0x081A, {0, 500, 500, 1000, 1000, 1000, 0, 0}).Bytes() << true << QPoint(80, 40)
        << QPoint(40, 80);
    QTest::newRow("a rectangle past the frame is cut at it")
        << RedFill().Rectangle(-5000, -5000, 5000, 5000).Bytes() << true << QPoint(12, 12) << QPoint(5, 5);
  }
  // An enhanced metafile carried in comment escapes is played instead of the
  // plainer records after it.
  void AnEmbeddedEnhancedMetafileIsPlayed() {
    TEmfWriter emf;
    emf.Record(39, Longs({1, 0, kRed, 0})).Record(37, Longs({1})).Record(43, Longs({0, 0, 100, 100}));
    const QByteArray inner = emf.Bytes();
    TWmfWriter w;
    // The inner file is 168 bytes, so it travels as pieces of 100 and 68.
    for (qsizetype at = 0; at < inner.size(); at += 100) {
      const QByteArray chunk = inner.mid(at, 100);
      // 34 is what stands before the piece: three longs, a word and five longs. The last three
      // longs are this piece's size, the bytes still to come (68, then 0) and the whole size. The
      // 2 before them is the number of pieces, so it has to follow if the inner file outgrows 200
      // bytes.
      w.Record(0x0626, Words({0x000F, int(34 + chunk.size())}) + Longs({0x43464D57, 1, 0x00010000}) + Words({0}) +
                           Longs({0, 2, chunk.size(), inner.size() - at - chunk.size(), inner.size()}) + chunk);
    }
    // The plain records paint the frame blue, so red in the middle can come only from the embedded
    // file.
    w.Brush(0, kBlue).Select(0).Rectangle(0, 0, 1000, 1000);
    QVERIFY(Near(Played(w.Bytes(), TMetafileKind::Wmf).pixel(60, 60), Qt::red));
  }

  void ARecordDrawsWhereItsMappingPutsIt() {
    QFETCH(QByteArray, bytes);
    QFETCH(QPoint, red);
    QFETCH(QPoint, white);
    bool played = false;
    const QImage image = Played(bytes, TMetafileKind::Wmf, &played);
    QVERIFY(played);
    QVERIFY2(Near(image.pixel(red), Qt::red), qPrintable(QColor(image.pixel(red)).name()));
    QVERIFY2(Near(image.pixel(white), Qt::white), qPrintable(QColor(image.pixel(white)).name()));
  }

  // Poly-polygons fill their overlap by the fill mode: a square inside a square
  // (both drawn the same way round) is a hole in alternate mode only.
  void APolyPolygonFillsByItsMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("holeFilled");
    QTest::newRow("alternate") << 1 << false;
    QTest::newRow("winding") << 2 << true;
  }
  void APolyPolygonFillsByItsMode() {
    QFETCH(int, mode);
    QFETCH(bool, holeFilled);
    // Two polygons of four points each, then the points, x first. The inner square covers 35 to 85
    // in the image, so its middle is inside both.
    const QByteArray params =
        Words({2, 4, 4, 0, 0, 1000, 0, 1000, 1000, 0, 1000, 250, 250, 750, 250, 750, 750, 250, 750});
    const QImage image = Played(RedFill().Record(0x0106, {mode}).Record(0x0538, params).Bytes(), TMetafileKind::Wmf);
    QVERIFY(Near(image.pixel(15, 15), Qt::red));
    // Compared with the expected flag, so alternate mode fails if the hole is filled and winding
    // mode if it is not.
    QCOMPARE(Near(image.pixel(60, 60), Qt::red), holeFilled);
  }

  void PensAndBrushesAreTheirObjects() {
    TWmfWriter w;
    // A hollow brush and a blue pen 100 units (10 pixels) wide: the border alone.
    w.Brush(kNullBrush, 0).Select(0).Pen(0, 100, kBlue).Select(1).Rectangle(200, 200, 800, 800);
    const QImage image = Played(w.Bytes(), TMetafileKind::Wmf);
    // The left edge is at x = 30 and the pen reaches 5 pixels to either side of it.
    QVERIFY(Near(image.pixel(30, 60), Qt::blue));
    QVERIFY(Near(image.pixel(60, 60), Qt::white));
    // A line in a null pen draws nothing.
    TWmfWriter none;
    // The pen keeps its width and colour, so its style alone must stop the line. The points are y
    // first: from (0, 500) to (1000, 500), across the middle.
    none.Pen(kNullPen, 100, kBlue).Select(0).Record(0x0214, {500, 0}).Record(0x0213, {500, 1000});
    QVERIFY(Near(Played(none.Bytes(), TMetafileKind::Wmf).pixel(60, 60), Qt::white));
  }

  // GDI draws a dashed or dotted pen wider than a pixel solid.
  void AWideStyledPenIsDrawnSolid() {
    TWmfWriter w;
    w.Pen(1, 100, kBlue).Select(0).Record(0x0214, {500, 0}).Record(0x0213, {500, 1000});
    const QImage image = Played(w.Bytes(), TMetafileKind::Wmf);
    // Each column is looked at, as a gap between dashes could fall anywhere; the line's outer 5
    // pixels are left out.
    for (int x = 15; x < 105; ++x) QVERIFY2(Near(image.pixel(x, 60), Qt::blue), qPrintable(QString::number(x)));
  }

  // A deleted object's slot is the next one created: the table is GDI's.
  void ADeletedSlotIsTakenByTheNextObject() {
    TWmfWriter w;
    // Blue takes slot 0 and green 1; deleting 0 frees it for red. A table that only grew would put
    // red in 2, and Select(0) would not find it.
    w.Brush(0, kBlue).Brush(0, Rgb(0, 255, 0)).Record(0x01F0, {0}).Brush(0, kRed).Select(0);
    // Slots 0 and 1 are taken again, so the pen is 2.
    w.Pen(kNullPen, 0, 0).Select(2).Rectangle(0, 0, 1000, 1000);
    QVERIFY(Near(Played(w.Bytes(), TMetafileKind::Wmf).pixel(60, 60), Qt::red));
  }

  void RestoringAStateBringsBackItsObjects() {
    TWmfWriter w = RedFill();
    // The blue brush is created and selected after the state is saved. Restoring with -1 goes back
    // to the last saved state, where the red brush was selected.
    w.Record(0x001E, {}).Brush(0, kBlue).Select(2).Record(0x0127, {-1}).Rectangle(0, 0, 1000, 1000);
    QVERIFY(Near(Played(w.Bytes(), TMetafileKind::Wmf).pixel(60, 60), Qt::red));
  }

  void ClipRectanglesCutTheDrawing_data() {
    QTest::addColumn<int>("function");
    QTest::addColumn<QPoint>("red");
    QTest::addColumn<QPoint>("white");
    QTest::newRow("intersect keeps the left half") << 0x0416 << QPoint(30, 60) << QPoint(90, 60);
    QTest::newRow("exclude takes the left half out") << 0x0415 << QPoint(90, 60) << QPoint(30, 60);
  }
  void ClipRectanglesCutTheDrawing() {
    QFETCH(int, function);
    QFETCH(QPoint, red);
    QFETCH(QPoint, white);
    // The clip is bottom, right, top, left, so it covers x from 0 to 500. It has to come before
    // the rectangle, since it cuts only what is drawn later.
    const QImage image =
        Played(RedFill().Record(function, {1000, 500, 0, 0}).Rectangle(0, 0, 1000, 1000).Bytes(), TMetafileKind::Wmf);
    QVERIFY(Near(image.pixel(red), Qt::red));
    QVERIFY(Near(image.pixel(white), Qt::white));
  }

  // A 2 x 2 bitmap of 24 bits, rows from the bottom: red green above, blue white below.
  void ABitmapIsStretchedOntoItsRectangle_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Bytes run blue, green, red, so ff0000 is blue. Two pixels take 6 bytes, and two zeros fill
    // the row to 8.
    const QByteArray rows = QByteArray::fromHex("ff0000ffffff0000"
                                                "0000ff00ff000000");
    const QByteArray dib = Dib(2, 2, 24, {}, rows);
    // This record has one word more than DIBStretchBlt, the 0 before the source's size.
    QTest::newRow("StretchDIBits")
        << TWmfWriter().Record(0x0F43, Longs({0x00CC0020}) + Words({0, 2, 2, 0, 0, 1000, 1000, 0, 0}) + dib).Bytes();
    QTest::newRow("DIBStretchBlt")
        << TWmfWriter().Record(0x0B41, Longs({0x00CC0020}) + Words({2, 2, 0, 0, 1000, 1000, 0, 0}) + dib).Bytes();
    // RGBQUAD: blue, green, red, a spare byte.
    const QByteArray palette = Longs({0x0000FF, 0xFFFFFF, 0x00FF00, 0xFF0000});
    // The lower row comes first: entries 0 and 1, blue and white, then 3 and 2, red and green. Two
    // zeros fill each row to four bytes.
    const QByteArray indexed = Dib(2, 2, 8, palette, QByteArray::fromHex("0001000003020000"));
    QTest::newRow("DIBStretchBlt of 8 bits")
        << TWmfWriter().Record(0x0B41, Longs({0x00CC0020}) + Words({2, 2, 0, 0, 1000, 1000, 0, 0}) + indexed).Bytes();
  }
  void ABitmapIsStretchedOntoItsRectangle() {
    QFETCH(QByteArray, bytes);
    const QImage image = Played(bytes, TMetafileKind::Wmf);
    QVERIFY2(Near(image.pixel(30, 30), Qt::red), qPrintable(QColor(image.pixel(30, 30)).name()));
    QVERIFY(Near(image.pixel(90, 30), Qt::green));
    QVERIFY(Near(image.pixel(30, 90), Qt::blue));
    QVERIFY(Near(image.pixel(90, 90), Qt::white));
    // Enlarged, each pixel stays a square of its own colour, as GDI stretches it.
    QVERIFY2(Near(image.pixel(58, 58), Qt::red), qPrintable(QColor(image.pixel(58, 58)).name()));
    // The colours meet at 60, so these points lie 2 pixels to either side, where smooth scaling
    // would blend them.
    QVERIFY(Near(image.pixel(62, 62), Qt::white));
  }

  // Text in its colour, placed by its alignment about the point: centred text
  // inks both halves of the frame, left-aligned text only the right one.
  void TextIsDrawnInItsColourAndAlignment_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("leftInked");
    QTest::newRow("left") << 0 << false;
    QTest::newRow("centre") << 6 << true;
    QTest::newRow("right") << 2 << true;
  }
  void TextIsDrawnInItsColourAndAlignment() {
    QFETCH(int, align);
    QFETCH(bool, leftInked);
    TWmfWriter w;
    w.Font(-300, "Liberation Sans", 700).Select(0).Record(0x0209, Longs({kBlue})).Record(0x0102, {1});
    // The point is y first, (500, 600), which is x = 60 in the image. The string has an even
    // length, so the coordinates follow it directly; an odd one needs a byte between.
    w.Record(0x012E, {align | 24}).Record(0x0521, Words({4}) + QByteArray("HHHH") + Words({600, 500}));
    const QImage image = Played(w.Bytes(), TMetafileKind::Wmf);
    int left = 0, right = 0;
    for (int y = 10; y < 110; ++y)
      for (int x = 10; x < 110; ++x)
        if (QColor(image.pixel(x, y)).blue() > 150 && QColor(image.pixel(x, y)).red() < 100) (x < 59 ? left : right)++;
    // Right-aligned text ends at the point, so for it ink on the left will do. Up to 20 pixels on
    // a side don't count as ink.
    QVERIFY2(right > 20 || (align == 2 && left > 20), qPrintable(QString::number(right)));
    QCOMPARE(left > 20, leftInked);
    if (align == 2) QCOMPARE(right > 20, false);
  }

  void AnOpaqueBackgroundFillsTheTextCell() {
    for (const bool opaque : {true, false}) {
      TWmfWriter w;
      w.Font(-300, "Liberation Sans").Select(0).Record(0x0201, Longs({Rgb(0, 255, 0)}));
      // The zero after "i" keeps the coordinates on a word boundary, while the count stays 1. The
      // text starts at (20, 20) in the image, so the pixel checked is just inside the cell's
      // corner.
      w.Record(0x0102, {opaque ? 2 : 1}).Record(0x0521, Words({1}) + QByteArray("i\0", 2) + Words({100, 100}));
      const QImage image = Played(w.Bytes(), TMetafileKind::Wmf);
      QCOMPARE(Near(image.pixel(21, 22), Qt::green), opaque);
    }
  }

  void AMetafilesSizeIsItsBox() {
    QCOMPARE(MetafileTwips(RedFill().Bytes(true, QRect(0, 0, 2000, 720), 1440), TMetafileKind::Wmf),
             std::optional<QSizeF>(QSizeF(2000, 720)));
    // At 1000 units an inch, 1000 are 1440 twips and 500 are 720; at 1440 an inch, as above, a
    // unit is a twip.
    QCOMPARE(MetafileTwips(RedFill().Bytes(true, QRect(0, 0, 1000, 500), 1000), TMetafileKind::Wmf),
             std::optional<QSizeF>(QSizeF(1440, 720)));
    // Without the placeable header there is no box and no units per inch to tell a size from.
    QCOMPARE(MetafileTwips(RedFill().Bytes(false), TMetafileKind::Wmf), std::nullopt);
  }
};

QTEST_MAIN(WmfTest)
#include "WmfTest.moc"
