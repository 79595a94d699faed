/*
 * Plays metafiles with false sizes, counts, offsets and object numbers, and checks pixels of the
 * resulting image. RedWmf and RedEmf start a metafile with a red brush selected, a test appends
 * its damage and usually a rectangle, and Played renders the bytes. Red at (60, 60), the frame's
 * centre, then tells whether drawing got through. The table covers single kinds of damage; the
 * later tests build metafiles from the limits in TMetafileLimits.h, so they follow when a limit
 * changes.
 */
#include "TMetafileWriter.h"

#include "metafile/TMetafileLimits.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(TMetafileKind)

namespace {

const std::int64_t kRed = Rgb(255, 0, 0);

bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60; }

// Nothing outside the frame at (10, 10) of 100 x 100.
bool OutsideUntouched(const QImage& image) {
  // The frame covers 10 to 109 in both directions, so 110 is already outside. The comparison is
  // exact: even a faint antialiased edge there fails.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((x < 10 || x >= 110 || y < 10 || y >= 110) && image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

// Brush and pen take object slots 0 and 1, so the next object a test creates is selected as 2.
TWmfWriter RedWmf() {
  TWmfWriter w;
  w.Brush(0, kRed).Select(0).Pen(5, 0, 0).Select(1);
  return w;
}

// The red brush is object 1, so a test that adds an object gives it index 2.
TEmfWriter RedEmf() {
  TEmfWriter w;
  w.Record(39, {1, 0, kRed, 0}).Record(37, {1}).Record(37, {0x80000008});
  return w;
}

QByteArray Cut(const QByteArray& bytes, qsizetype fromEnd) { return bytes.left(bytes.size() - fromEnd); }

}  // namespace

// Damaged and hostile metafiles: each draws what it can, inside its frame, and
// no more than its bounds allow.
class DamagedMetafileTest : public QObject {
  Q_OBJECT

private slots:
  // Nothing a metafile says makes Qt's painting complain of what it was given.
  void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^Q(Pen|Painter|PainterPath|Font)"))); }

  void ADamagedMetafileDrawsWhatItCan_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TMetafileKind>("kind");
    // False only in the four rows without a whole header of the stated kind. Damage behind a good
    // header still counts as played, even if nothing red comes of it.
    QTest::addColumn<bool>("played");
    QTest::addColumn<bool>("redDrawn");  // at the frame's centre
    const TMetafileKind wmf = TMetafileKind::Wmf, emf = TMetafileKind::Emf;
    const QByteArray wmfRect = RedWmf().Rectangle(0, 0, 1000, 1000).Bytes();
    const QByteArray emfRect = RedEmf().Record(43, {0, 0, 100, 100}).Bytes();
    QTest::newRow("no metafile") << QByteArray("{\\rtf1 not a picture}") << wmf << false << false;
    QTest::newRow("no bytes") << QByteArray() << emf << false << false;
    QTest::newRow("a WMF as an EMF") << wmfRect << emf << false << false;
    // The second rectangle's four 16-bit values and its record header take more than 9 bytes, so
    // the cut cannot reach the first rectangle, which must still be drawn.
    QTest::newRow("cut in its last record")
        << Cut(RedWmf().Rectangle(0, 0, 1000, 1000).Rectangle(0, 0, 1, 1).Bytes(), 9) << wmf << true << true;
    QTest::newRow("cut in its header") << wmfRect.left(30) << wmf << false << false;
    QTest::newRow("EMF cut after its rectangle") << Cut(emfRect, 20) << emf << true << true;
    // The replacement turns the record's size from 4 to 0 and leaves its function, 0x0102, alone.
    // A size of 0 gives no step to the next record, so the row also shows that playing ends. No
    // rectangle is drawn, hence no red.
    QTest::newRow("a WMF record of no size")
        << RedWmf()
               .Record(0x0102, {2})
               .Bytes()
               .replace(QByteArray::fromHex("0400000002010200"), QByteArray::fromHex("0000000002010200"))
        << wmf << true << false;
    // The size of record 18 changes from 12 to 0x7FFFFFFF. The rectangle comes before it and must
    // stay drawn.
    QTest::newRow("an EMF record past the end")
        << RedEmf()
               .Record(43, {0, 0, 100, 100})
               .Record(18, {2})
               .Bytes()
               .replace(QByteArray::fromHex("120000000c000000"), QByteArray::fromHex("12000000ffffff7f"))
        << emf << true << true;
    // Eight values follow the count, which makes four points: the corners of the full square. Red
    // at the centre means that the points present are drawn despite the count of 32767.
    QTest::newRow("a polygon claiming more points than it has")
        << RedWmf().Record(0x0324, {32767, 0, 0, 1000, 0, 1000, 1000, 0, 1000}).Bytes() << wmf << true << true;
    QTest::newRow("an EMF polygon claiming four billion points")
        << RedEmf().Record(3, {0, 0, 0, 0, 0xFFFFFFFF, 0, 0, 100, 0, 100, 100, 0, 100}).Bytes() << emf << true << true;
    // Only the first of the three polygons has its four points; the two claiming 30000 have none,
    // and must not take the first down with them.
    QTest::newRow("a poly-polygon counting past its points")
        << RedWmf().Record(0x0538, {3, 4, 30000, 30000, 0, 0, 1000, 0, 1000, 1000, 0, 1000}).Bytes() << wmf << true
        << true;
    QTest::newRow("objects far past the table")
        << RedWmf().Select(65535).Record(0x01F0, {65535}).Rectangle(0, 0, 1000, 1000).Bytes() << wmf << true << true;
    // The rectangle is still red, so creating, selecting and deleting at this index must leave
    // object 1 selected.
    QTest::newRow("EMF objects at four billion") << RedEmf()
                                                        .Record(39, {0xFFFFFFF0, 0, 0, 0})
                                                        .Record(37, {0xFFFFFFF0})
                                                        .Record(40, {0xFFFFFFF0})
                                                        .Record(43, {0, 0, 100, 100})
                                                        .Bytes()
                                                 << emf << true << true;
    QTest::newRow("restores without saves")
        << RedWmf().Record(0x0127, {-5}).Record(0x0127, {30000}).Rectangle(0, 0, 1000, 1000).Bytes() << wmf << true
        << true;
    QTest::newRow("a window of no extent")
        << RedWmf().MapMode(8).WindowExt(0, 0).Rectangle(0, 0, 1000, 1000).Bytes() << wmf << true << true;
    QTest::newRow("a world transform of infinities")
        << RedEmf().Record(35, {0x7F800000, 0, 0, 0x7F800000, 0, 0}).Record(43, {0, 0, 100, 100}).Bytes() << emf << true
        << true;
    // At 24 bits, a row takes 180000 bytes and the whole bitmap 10.8 billion, against the 16
    // supplied. The size must be checked against the data before memory is taken for it.
    QTest::newRow("a bitmap claiming 60000 x 60000 pixels")
        << TWmfWriter()
               .Record(0x0F43, Longs({0x00CC0020}) + Words({0, 2, 2, 0, 0, 1000, 1000, 0, 0}) +
                                   Dib(60000, 60000, 24, {}, QByteArray(16, '\xff')))
               .Bytes()
        << wmf << true << false;
    QTest::newRow("text claiming more characters than it has")
        << RedWmf().Record(0x0521, {32767, 0x4848}).Record(0x0A32, {0, 0, 32767, 6, 0, 0, 0, 0}).Bytes() << wmf << true
        << false;
    // Adding 16 to 0x7FFFFFF0 gives 0x80000000, more than a signed 32-bit integer holds, so a
    // range check done in that type would overflow.
    QTest::newRow("EMF text and bitmap offsets past the record")
        << RedEmf()
               .Record(84, {0, 0, 0, 0, 1, 0, 0, 50, 50, 100, 0x7FFFFFF0, 0, 0, 0, 0, 0, 0x7FFFFFF0})
               .Record(81, {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0x7FFFFFF0, 40, 0x7FFFFFF0, 16, 0, 0x00CC0020, 100, 100})
               .Bytes()
        << emf << true << false;
    QTest::newRow("a pen two billion units wide")
        << RedEmf().Record(38, {2, 0, 2000000000, 0, 0}).Record(37, {2}).Record(43, {0, 0, 100, 100}).Bytes() << emf
        << true << false;
    // The outline is centred on edges near 32767 and reaches inward about 16384 units, far short
    // of the 1000 units in view. The centre therefore shows the red fill, which also covers the
    // text drawn before it.
    QTest::newRow("a huge pen, font and rectangle")
        << RedWmf()
               .Pen(0, 32767, 0)
               .Select(2)
               .Font(-32767, "Liberation Sans")
               .Select(3)
               .Record(0x0521, Words({2}) + QByteArray("WW") + Words({0, 0}))
               .Rectangle(-32768, -32768, 32767, 32767)
               .Bytes()
        << wmf << true << true;
    // Found by fuzzing: a bottom-up bitmap's source row at the least 32-bit integer.
    QTest::newRow("a bitmap's source row at the least integer") << [] {
      // If the fixture cannot be opened the row gets no bytes, which do not count as played, so a
      // missing file fails the test instead of passing unnoticed.
      QFile file(QStringLiteral(TOM3_FIXTURES "/metafile/bitmap_row_least_integer.emf"));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }() << emf << true << false;
  }
  void ADamagedMetafileDrawsWhatItCan() {
    QFETCH(QByteArray, bytes);
    QFETCH(TMetafileKind, kind);
    QFETCH(bool, played);
    QFETCH(bool, redDrawn);
    // Starts as the opposite of what is expected, so the comparison fails if Played never sets it.
    bool ok = !played;
    const QImage image = Played(bytes, kind, &ok);
    QCOMPARE(ok, played);
    QCOMPARE(IsRed(image.pixel(60, 60)), redDrawn);
    QVERIFY(OutsideUntouched(image));
  }

  // Records past the bound are not played, however harmless each one is.
  void RecordsPastTheBoundAreNotPlayed() {
    TEmfWriter w = RedEmf();
    for (qint64 i = 0; i < kMaxMetafileRecords; ++i) w.Record(18, {2});
    QVERIFY(!IsRed(Played(w.Record(43, {0, 0, 100, 100}).Bytes(), TMetafileKind::Emf).pixel(60, 60)));
    TEmfWriter within = RedEmf();
    // The counterpart with room to spare: ten fewer fillers leave space for the records of RedEmf,
    // the rectangle and what else the writer adds. It shows that the bound, not the filler
    // records, stopped the first metafile.
    for (qint64 i = 0; i < kMaxMetafileRecords - 10; ++i) within.Record(18, {2});
    QVERIFY(IsRed(Played(within.Record(43, {0, 0, 100, 100}).Bytes(), TMetafileKind::Emf).pixel(60, 60)));
  }

  // Nor is anything drawn once the points drawn reach their bound.
  void DrawingStopsWhenItsPointsAreSpent() {
    QByteArray polygon = Longs({0, 0, 0, 0, kMaxPolyPoints});
    polygon.append(QByteArray(4 * kMaxPolyPoints, '\0'));  // 16-bit points, all at the origin
    TEmfWriter w = RedEmf();
    // The division rounds down, and <= adds one polygon more, so the total always passes the
    // bound: with limits of 10 and 3, four polygons give 12 points. Each polygon by itself stays
    // at kMaxPolyPoints and, having no area, paints nothing at the centre.
    for (qint64 i = 0; i <= kMaxMetafilePoints / kMaxPolyPoints; ++i) w.Record(86, polygon);
    QVERIFY(!IsRed(Played(w.Record(43, {0, 0, 100, 100}).Bytes(), TMetafileKind::Emf).pixel(60, 60)));
  }

  // Saved states past the bound are not kept: as many restores bring back the first.
  void SavesPastTheBoundAreNotKept() {
    // The first kMaxSavedStates saves hold the red brush, the later ones the blue brush in slot 2.
    // Red after the restore means the state came from the first group, so the surplus saves have
    // not pushed the old ones out.
    TWmfWriter w = RedWmf();
    for (qint64 i = 0; i < kMaxSavedStates; ++i) w.Record(0x001E, {});
    w.Brush(0, Rgb(0, 0, 255)).Select(2);
    for (qint64 i = 0; i < 3 * kMaxSavedStates; ++i) w.Record(0x001E, {});
    w.Record(0x0127, {1}).Rectangle(0, 0, 1000, 1000);
    QVERIFY(IsRed(Played(w.Bytes(), TMetafileKind::Wmf).pixel(60, 60)));
  }
};

// The text rows need fonts, which Qt provides only while an application object exists; this macro
// creates one before the tests run.
QTEST_MAIN(DamagedMetafileTest)
#include "DamagedMetafileTest.moc"
