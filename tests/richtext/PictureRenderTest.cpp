// Pictures as a reader sees them: their pixels at the size the file gives, in
// paragraphs and cells, a frame where they cannot be shown, and bounded memory.

#include "TRenderProbe.h"
#include "document/TDocumentBuilder.h"
#include "file/TChapterLoader.h"
#include "richtext/TPictureCache.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QTest>

namespace {

QByteArray Encoded(QSize size, QColor color, const char* format) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

TPicture Picture(TPictureKind kind, int widthTwips = 0, int heightTwips = 0) {
  TPicture p;
  p.Kind = kind;
  p.Width = widthTwips;
  p.Height = heightTwips;
  return p;
}

// The bounding box of pixels near color.
QRect BoxOf(const QImage& image, QColor color) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Render::IsNear(image.pixel(x, y), color, 60)) box |= QRect(x, y, 1, 1);
  return box;
}

// A document of count pictures of stored pixels in color, each shown at twips.
TRichDocument PicturesOf(int count, QSize stored, QColor color, QSize twips) {
  TDocumentBuilder doc;
  const QByteArray png = Encoded(stored, color, "PNG");
  for (int i = 0; i < count; ++i) {
    doc.AppendPicture(Picture(TPictureKind::Png, twips.width(), twips.height()), png, 0);
    doc.EndParagraph(0);
  }
  return doc.Finish();
}

// A view never shown: its first grab is its first paint, before any picture is decoded.
std::unique_ptr<TRichView> Unshown(TRichDocument doc) {
  auto view = std::make_unique<TRichView>();
  view->setFrameStyle(QFrame::NoFrame);
  view->SetBackgroundColor(Qt::white);
  view->resize(420, 320);
  view->SetDocument(std::move(doc));
  return view;
}

int CountNear(const QImage& image, QColor color, int tolerance = 60) {
  return Render::Count(image, image.rect(), [&](QRgb c) { return Render::IsNear(c, color, tolerance); });
}

}  // namespace

class PictureRenderTest : public QObject {
  Q_OBJECT

private slots:
  void PicturesShowAtTheirSize_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("twips");  // 0 x 0: the picture's own size
    QTest::addColumn<QSize>("shown");
    QTest::newRow("png at its goal size")
        << int(TPictureKind::Png) << QSize(20, 10) << QSize(1200, 600) << QSize(80, 40);
    QTest::newRow("jpeg at its goal size")
        << int(TPictureKind::Jpeg) << QSize(64, 64) << QSize(720, 480) << QSize(48, 32);
    QTest::newRow("png at its own size") << int(TPictureKind::Png) << QSize(30, 20) << QSize() << QSize(30, 20);
  }
  void PicturesShowAtTheirSize() {
    QFETCH(int, kind);
    QFETCH(QSize, stored);
    QFETCH(QSize, twips);
    QFETCH(QSize, shown);
    const QColor red(220, 0, 0);
    TDocumentBuilder doc;
    doc.AppendText(u"before ", 0);
    doc.AppendPicture(Picture(static_cast<TPictureKind>(kind), twips.width(), twips.height()),
                      Encoded(stored, red, kind == int(TPictureKind::Png) ? "PNG" : "JPEG"), 0);
    doc.AppendText(u" after", 0);
    auto view = Render::Show(doc.Finish());
    const QImage shot = Render::Grab(*view);
    const QRect box = BoxOf(shot, red);
    QVERIFY2(std::abs(box.width() - shown.width()) <= 1 && std::abs(box.height() - shown.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
    // It stands on the line's baseline, between the words, and the text after it moves on.
    const QRectF after = *view->PositionRect(static_cast<std::uint32_t>(view->Text().indexOf(u"after")));
    QVERIFY(after.left() >= box.right());
    QVERIFY(after.bottom() >= box.bottom() && after.top() < box.bottom());
    QCOMPARE(view->Text().count(QChar(kObjectChar)), 1);
  }

  void APictureInACellAndADocumentOfPicturesAlone() {
    const QColor blue(0, 0, 200);
    TDocumentBuilder doc;
    doc.AppendPicture(Picture(TPictureKind::Png, 900, 900), Encoded(QSize(8, 8), blue, "PNG"), 0);
    doc.EndCell(0);
    TRowFormat row;
    row.Gap = 60;
    row.Cells.emplace_back().RightEdge = 1440;
    doc.EndRow(doc.InternRowFormat(row));
    doc.AppendPicture(Picture(TPictureKind::Png, 300, 300), Encoded(QSize(8, 8), blue, "PNG"), 0);
    auto view = Render::Show(doc.Finish());
    const QImage shot = Render::Grab(*view);
    shot.save(QStringLiteral("pictures-alone.png"));
    // 60 px in the cell, 20 px below it; the caret may cross one column.
    const int blueCount = Render::Count(shot, shot.rect(), [&](QRgb c) { return Render::IsNear(c, blue, 60); });
    QVERIFY2(blueCount <= 60 * 60 + 20 * 20 && blueCount >= 60 * 60 + 20 * 20 - 60,
             qPrintable(QString::number(blueCount)));
    // The row is as tall as its picture.
    QVERIFY(view->PositionRect(3)->top() >= 60);
  }

  void APictureThatCannotBeShownIsAFrame_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("damaged png") << int(TPictureKind::Png) << QByteArray("\x89PNG\r\n\x1a\n garbage", 17);
    QTest::newRow("no bytes") << int(TPictureKind::Jpeg) << QByteArray();
    QTest::newRow("metafile") << int(TPictureKind::Emf) << QByteArray(64, '\0');
    // A header claiming 100000 x 100000 pixels: never decoded.
    QTest::newRow("huge png") << int(TPictureKind::Png) << [] {
      QByteArray png = Encoded(QSize(1, 1), Qt::white, "PNG");
      const char size[8] = {0, 1, static_cast<char>(0x86), static_cast<char>(0xA0),
                            0, 1, static_cast<char>(0x86), static_cast<char>(0xA0)};
      png.replace(16, 8, QByteArray(size, 8));
      return png;
    }();
  }
  void APictureThatCannotBeShownIsAFrame() {
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    TDocumentBuilder doc;
    doc.AppendPicture(Picture(static_cast<TPictureKind>(kind), 1500, 750), bytes, 0);
    auto view = Render::Show(doc.Finish());
    const QImage shot = Render::Grab(*view);
    // A grey frame of the picture's size, 100 x 50 px.
    const QRect box = BoxOf(shot, QColor(0x80, 0x80, 0x80));
    QVERIFY2(std::abs(box.width() - 100) <= 1 && std::abs(box.height() - 50) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(box.width()).arg(box.height())));
  }

  void APictureShowsItsFrameUntilItIsDecoded() {
    const QColor red(220, 0, 0);
    auto view = Unshown(PicturesOf(1, QSize(16, 16), red, QSize(1200, 600)));
    // The first paint waits on no picture: the frame, not a red pixel.
    const QImage first = Render::GrabNow(*view);
    QCOMPARE(CountNear(first, red), 0);
    const QRect frame = BoxOf(first, QColor(0x80, 0x80, 0x80));
    QVERIFY2(std::abs(frame.width() - 80) <= 1 && std::abs(frame.height() - 40) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
    // The decoded pixels come by themselves: the view asks for its own repaint.
    TPictureCache::SettleDecodes();
    const QImage second = Render::GrabNow(*view);
    QVERIFY(std::abs(CountNear(second, red) - 80 * 40) <= 80);
  }

  void APictureIsDecodedAtTheSizeShown_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("png shown smaller") << QByteArray("PNG") << QSize(1600, 800) << QSize(40, 20);
    QTest::newRow("jpeg shown smaller") << QByteArray("JPEG") << QSize(1600, 1600) << QSize(25, 25);
    QTest::newRow("png shown larger") << QByteArray("PNG") << QSize(10, 10) << QSize(50, 30);
  }
  void APictureIsDecodedAtTheSizeShown() {
    QFETCH(QByteArray, format);
    QFETCH(QSize, stored);
    QFETCH(QSize, shown);
    TDocumentBuilder builder;
    builder.AppendPicture(Picture(format == "PNG" ? TPictureKind::Png : TPictureKind::Jpeg),
                          Encoded(stored, Qt::blue, format.constData()), 0);
    const TRichDocument doc = builder.Finish();
    TPictureCache cache;
    cache.Reset(&doc);
    QVERIFY(cache.Shown(0, shown).Image.isNull());
    QCOMPARE(cache.PendingCount(), std::size_t(1));
    TPictureCache::SettleDecodes();
    QCOMPARE(cache.PendingCount(), std::size_t(0));
    QCOMPARE(cache.CachedSizes(0), std::vector<QSize>{shown});
    const TPictureCache::TShown decoded = cache.Shown(0, shown);
    QVERIFY(decoded.Exact);
    QCOMPARE(decoded.Image.size(), shown);
    // What is held is the shown size's pixels, not the stored ones.
    QCOMPARE(cache.CachedBytes(), qsizetype(shown.width()) * shown.height() * 4);
  }

  // Decodes asked for by a document that is then replaced, or by a zoom since
  // changed, are dropped when they come (run under AddressSanitizer: the replaced
  // document's bytes are gone while the workers decode them).
  void StaleDecodesAreDropped_data() {
    QTest::addColumn<bool>("replace");
    QTest::newRow("document replaced") << true;
    QTest::newRow("zoomed") << false;
  }
  void StaleDecodesAreDropped() {
    QFETCH(bool, replace);
    const QColor red(220, 0, 0), green(0, 180, 0);
    auto view = Unshown(PicturesOf(40, QSize(600, 600), red, QSize(600, 600)));
    Render::GrabNow(*view);
    if (replace) view->SetDocument(PicturesOf(2, QSize(8, 8), green, QSize(600, 600)));
    else view->SetZoom(2.0);
    const QImage shot = Render::Grab(*view);
    if (replace) {
      QCOMPARE(CountNear(shot, red), 0);
      QVERIFY(CountNear(shot, green) >= 40 * 40);
    } else {
      // 40 px pictures at twice the size: only 80 px ones are shown, decoded so.
      QVERIFY(CountNear(shot, red) >= 80 * 80);
      const QRect box = BoxOf(shot, red);
      QVERIFY2(box.width() >= 79, qPrintable(QString::number(box.width())));
    }
  }

  void AMetafileIsDrawnAndItsFrameChangesNoTextColour() {
    auto view = Unshown(LoadRichTextFile(QStringLiteral(TOM3_FIXTURES "/rtf/render_metafile_row.rtf")));
    const auto next = static_cast<std::uint32_t>(view->Text().indexOf(u"Next cell"));
    const auto darkest = [&](const QImage& shot) {
      const QRect cell = view->PositionRect(next)->toAlignedRect().adjusted(0, 0, 60, 0);
      int dark = 255;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) dark = std::min(dark, qGray(shot.pixel(x, y)));
      return dark;
    };
    // Painted while the metafile is not drawn yet: its frame, and the next cell black.
    const QImage first = Render::GrabNow(*view);
    QVERIFY2(darkest(first) < 60, qPrintable(QString::number(darkest(first))));
    // The metafile's blue rectangle, drawn in its 67 x 33 px frame.
    const QImage shot = Render::Grab(*view);
    const QRect blue = BoxOf(shot, QColor(0, 0, 255));
    QVERIFY2(blue.width() >= 60 && blue.width() <= 68 && blue.height() >= 28 && blue.height() <= 34,
             qPrintable(QStringLiteral("%1x%2").arg(blue.width()).arg(blue.height())));
    QVERIFY(darkest(shot) < 60);
  }

  void DecodedPicturesStayWithinTheirBudget() {
    // 200 pictures of 1024 x 512 pixels: 400 MB decoded, far over the budget.
    TDocumentBuilder builder;
    const QByteArray png = Encoded(QSize(1024, 512), Qt::green, "PNG");
    for (int i = 0; i < 200; ++i) {
      builder.AppendPicture(Picture(TPictureKind::Png), png, 0);
      builder.EndParagraph(0);
    }
    const TRichDocument doc = builder.Finish();
    TPictureCache cache;
    cache.Reset(&doc);
    for (std::size_t i = 0; i < doc.Pictures().size(); ++i) QVERIFY(!cache.Image(i, QSize(1024, 512)).isNull());
    QVERIFY(cache.CachedBytes() <= TPictureCache::kMaxCachedBytes);
    // What was shown last is kept: showing it again decodes nothing.
    const std::size_t decoded = cache.DecodeCount();
    QVERIFY(!cache.Image(199, QSize(1024, 512)).isNull());
    QCOMPARE(cache.DecodeCount(), decoded);
  }

  void ASelectedPictureIsMarked() {
    const QColor red(220, 0, 0);
    TDocumentBuilder doc;
    doc.AppendPicture(Picture(TPictureKind::Png, 600, 600), Encoded(QSize(4, 4), red, "PNG"), 0);
    auto view = Render::Show(doc.Finish());
    view->SelectAll();
    const QImage shot = Render::Grab(*view);
    QCOMPARE(Render::Count(shot, shot.rect(), [&](QRgb c) { return Render::IsNear(c, red, 30); }), 0);
    QCOMPARE(view->SelectedText(), QString(QChar(kObjectChar)));
  }
};

TOM3_TEST_MAIN(PictureRenderTest)
#include "PictureRenderTest.moc"
