/*
 * Plays small enhanced metafiles and checks single pixels of the picture they leave. The drawing
 * tests chain records on a TEmfWriter, let Bytes() wrap them in a header and an end record, and
 * hand the result to Played(). With the default frame a device pixel is an image pixel, moved by
 * the frame's corner: (25, 25) is looked for at (35, 35).
 */
#include "TMetafileWriter.h"

#include <QTest>

#include <cstring>

namespace {

const std::int64_t kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255);
constexpr std::int64_t kNullPen = 0x80000008;

// A channel may be off by up to 39, which leaves room for smoothing but keeps red, green, blue and
// white apart.
bool Near(QRgb pixel, QColor expected) {
  const QColor c(pixel);
  return qAbs(c.red() - expected.red()) < 40 && qAbs(c.green() - expected.green()) < 40 &&
         qAbs(c.blue() - expected.blue()) < 40;
}

// The float's bits as a long, since Longs() takes whole numbers: 0.5 goes in as 0x3F000000.
std::int64_t Float(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A red brush in slot 1, selected with the stock null pen.
TEmfWriter RedFill() {
  TEmfWriter w;
  w.Record(39, {1, 0, kRed, 0}).Record(37, {1}).Record(37, {kNullPen});
  return w;
}

QByteArray ExtTextOutW(int x, int y, const QString& text) {
  // Seventeen longs are 68 bytes and the record's type and size 8 more, so the text starts at 76,
  // counted from the record's start.
  QByteArray r = Longs({0, 0, 0, 0, 1, Float(1), Float(1), x, y, text.size(), 76, 0, 0, 0, 0, 0, 0});
  for (QChar c : text) Put16(r, c.unicode());
  while (r.size() % 4) r.append('\0');
  return r;
}

}  // namespace

// Enhanced metafiles played into a frame, checked by the pixels they leave.
class EmfTest : public QObject {
  Q_OBJECT

private slots:
  void ARecordDrawsWhereItsMappingPutsIt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QPoint>("red");
    QTest::addColumn<QPoint>("white");
    QTest::newRow("device pixels of the frame")
        << RedFill().Record(43, {25, 25, 75, 75}).Bytes() << QPoint(60, 60) << QPoint(20, 20);
    QTest::newRow("a window onto a viewport")
        << RedFill().Record(17, {8}).Record(9, {1000, 1000}).Record(11, {100, 100}).Record(43, {0, 0, 500, 500}).Bytes()
        << QPoint(30, 30) << QPoint(90, 90);
    // 1250 hundredths are 12.5 mm, or 50 pixels at 4 a millimetre, so the red ends at 60 in the
    // image.
    QTest::newRow("hundredths of a millimetre, y upwards")
        << RedFill().Record(17, {3}).Record(43, {0, 0, 1250, -1250}).Bytes() << QPoint(30, 30) << QPoint(90, 90);
    QTest::newRow("a world transform halves it")
        << RedFill().Record(35, {Float(0.5), 0, 0, Float(0.5), 0, 0}).Record(43, {0, 0, 100, 100}).Bytes()
        << QPoint(30, 30) << QPoint(90, 90);
    QTest::newRow("a transform modified after")
        << RedFill().Record(36, {Float(1), 0, 0, Float(1), Float(50), 0, 3}).Record(43, {0, 0, 50, 100}).Bytes()
        << QPoint(90, 60) << QPoint(30, 60);
    QTest::newRow("a path filled") << RedFill()
                                          .Record(59, {})
                                          .Record(27, {0, 0})
                                          .Record(54, {100, 0})
                                          .Record(54, {0, 100})
                                          .Record(61, {})
                                          .Record(60, {})
                                          .Record(62, {0, 0, 0, 0})
                                          .Bytes()
                                   << QPoint(25, 25) << QPoint(90, 90);
    // Each point is one long, x in the low half and y in the high: 100 is (100, 0), 100 << 16 is
    // (0, 100).
    QTest::newRow("a 16-bit polygon") << RedFill().Record(86, {0, 0, 0, 0, 3, 0 | 0, 100, 100 << 16}).Bytes()
                                      << QPoint(25, 25) << QPoint(90, 90);
    // 48 is the size in bytes of the twelve longs after the first two. The rectangle covers the
    // frame, but only its part left of x = 50 may show.
    QTest::newRow("a region clip") << RedFill()
                                          .Record(75, {48, 1, 32, 1, 1, 16, 0, 0, 50, 100, 0, 0, 50, 100})
                                          .Record(43, {0, 0, 100, 100})
                                          .Bytes()
                                   << QPoint(30, 60) << QPoint(90, 60);
  }
  void ARecordDrawsWhereItsMappingPutsIt() {
    QFETCH(QByteArray, bytes);
    QFETCH(QPoint, red);
    QFETCH(QPoint, white);
    bool played = false;
    const QImage image = Played(bytes, TMetafileKind::Emf, &played);
    QVERIFY(played);
    QVERIFY2(Near(image.pixel(red), Qt::red), qPrintable(QColor(image.pixel(red)).name()));
    QVERIFY2(Near(image.pixel(white), Qt::white), qPrintable(QColor(image.pixel(white)).name()));
  }

  void AStretchedBitmapFillsItsRectangle() {
    // 2 x 2, 32 bits, rows from the top (a negative height): red green, blue white.
    const QByteArray info = Longs({40, 2, -2, 1 | 32 << 16, 0, 16, 0, 0, 0, 0});
    // Red is the third byte in these pixels, while Rgb() puts it in the lowest.
    const QByteArray bits = Longs({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    // Eighteen longs and the 8-byte record head make 80, where the bitmap's header starts; its 40
    // bytes put the pixels at 120.
    QByteArray r = Longs({0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 100, 100});
    const QImage image = Played(TEmfWriter().Record(81, r + info + bits).Bytes(), TMetafileKind::Emf);
    QVERIFY(Near(image.pixel(30, 30), Qt::red));
    QVERIFY(Near(image.pixel(90, 30), Qt::green));
    QVERIFY(Near(image.pixel(30, 90), Qt::blue));
    QVERIFY(Near(image.pixel(90, 90), Qt::white));
  }

  void TextIsDrawnInItsFontAndColour() {
    QByteArray font = Longs({2, -60, 0, 0, 0, 700, 0, 0});
    const QString face = QStringLiteral("Liberation Sans");
    // The name takes 32 units whatever its length, with zeros after it.
    for (int i = 0; i < 32; ++i) Put16(font, i < face.size() ? face[i].unicode() : 0);
    TEmfWriter w;
    w.Record(82, font).Record(37, {2}).Record(24, {kBlue}).Record(18, {1}).Record(22, {24});
    w.Record(84, ExtTextOutW(10, 70, QStringLiteral("HHH")));
    const QImage image = Played(w.Bytes(), TMetafileKind::Emf);
    int blue = 0;
    for (int y = 10; y < 110; ++y)
      for (int x = 10; x < 110; ++x) blue += Near(image.pixel(x, y), Qt::blue);
    QVERIFY2(blue > 100, qPrintable(QString::number(blue)));
    // Nothing above the cap height of 60-pixel letters standing on y = 80.
    for (int x = 10; x < 110; ++x) QVERIFY(!Near(image.pixel(x, 20), Qt::blue));
  }

  void AMetafilesSizeIsItsFrame() {
    // 2540 hundredths are 25.4 mm, one inch or 1440 twips; 1270 are half of that.
    QCOMPARE(MetafileTwips(RedFill().Bytes(QRect(0, 0, 2540, 1270)), TMetafileKind::Emf),
             std::optional<QSizeF>(QSizeF(1440, 720)));
    // These 94 bytes outrun the 88-byte header, so it is their content that has to be turned down.
    QCOMPARE(MetafileTwips(QByteArray("not a metafile at all, but long enough to be read as one's header, "
                                      "ninety bytes and more of it"),
                           TMetafileKind::Emf),
             std::nullopt);
  }
};

QTEST_MAIN(EmfTest)
#include "EmfTest.moc"
