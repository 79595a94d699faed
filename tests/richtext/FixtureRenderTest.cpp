// Small files of one construct each, read from disk and shown as a reader opens
// them; each also saves its picture beside the test, to set beside an office
// suite's rendering of the same file.

#include "TRenderProbe.h"
#include "file/TChapterLoader.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

std::unique_ptr<TRichView> ShowFixture(const char* name) {
  auto view = Render::Show(LoadRichTextFile(QStringLiteral(TOM3_FIXTURES "/rtf/%1.rtf").arg(QLatin1String(name))),
                           QSize(640, 480));
  view->clearFocus();
  QApplication::processEvents();
  Render::Grab(*view).save(QStringLiteral("%1.png").arg(QLatin1String(name)));
  return view;
}

int CountNear(const QImage& image, QColor color) {
  return Render::Count(image, image.rect(), [&](QRgb c) { return Render::IsNear(c, color, 40); });
}

}  // namespace

class FixtureRenderTest : public QObject {
  Q_OBJECT

private slots:
  void Paragraphs() {
    auto view = ShowFixture("render_paragraphs");
    const QImage shot = Render::Grab(*view);
    const QString& text = view->Text();
    // The justified paragraph: its lines but the last end on one column.
    const QRectF first = *view->PositionRect(0);
    const QRectF second = *view->PositionRect(static_cast<std::uint32_t>(text.indexOf(u"Lorem", 10)));
    const auto lines = Render::InkRows(shot, QRect(6, 0, 630, static_cast<int>(second.top())));
    QVERIFY(lines.size() >= 3);
    const int right0 =
        Render::InkColumns(shot, QRect(0, lines[0].first, 640, lines[0].second - lines[0].first + 1)).second;
    const int right1 =
        Render::InkColumns(shot, QRect(0, lines[1].first, 640, lines[1].second - lines[1].first + 1)).second;
    QVERIFY2(std::abs(right0 - right1) <= 1, qPrintable(QStringLiteral("%1 %2").arg(right0).arg(right1)));
    QVERIFY(first.top() < second.top());
    // The shaded paragraphs: one band of their colour.
    QVERIFY(CountNear(shot, QColor(200, 224, 255)) > 600 * 30);
    // The tab with a dot leader brings 17 to 3 inches.
    const QRectF digits = *view->PositionRect(static_cast<std::uint32_t>(text.indexOf(u"17")));
    QVERIFY(std::abs(digits.left() + 2 * 7.4 - (2 + 288)) < 6);
    // The item's text starts at its hanging indent, half an inch.
    QCOMPARE(view->PositionRect(static_cast<std::uint32_t>(text.indexOf(u"Item")))->left(), 2.0 + 48);
  }

  void Table() {
    auto view = ShowFixture("render_table");
    const QString& text = view->Text();
    // The first row is at least 40 px (\trrh600), its text 14 px in (\trpaddl216).
    const QRectF left = *view->PositionRect(static_cast<std::uint32_t>(text.indexOf(u"left")));
    const QRectF exact = *view->PositionRect(static_cast<std::uint32_t>(text.indexOf(u"exactly")));
    QVERIFY2(exact.top() - left.top() >= 40, qPrintable(QString::number(exact.top() - left.top())));
    QCOMPARE(left.left(), 2.0 + 14.4);
    // "3", closed in a group before its cell mark, keeps its right alignment; the
    // paragraph mark before the cell mark still ends a paragraph, as the office suite shows.
    const QRectF three = *view->PositionRect(static_cast<std::uint32_t>(text.indexOf(u"3")));
    QVERIFY2(three.left() > 2 + 192 + 150, qPrintable(QString::number(three.left())));
    QCOMPARE(text.mid(text.indexOf(u"3"), 2), QStringLiteral("3\r"));
  }

  void Lists() {
    auto view = ShowFixture("render_lists");
    const QImage shot = Render::Grab(*view);
    const QString& text = view->Text();
    auto at = [&](const char16_t* words) {
      return *view->PositionRect(static_cast<std::uint32_t>(text.indexOf(words)));
    };
    // The text after a made label starts at the hanging indent: half an inch, an inch at level 2.
    QCOMPARE(at(u"First").left(), 2.0 + 48);
    QCOMPARE(at(u"First, a").left(), 2.0 + 96);
    QCOMPARE(at(u"Old-style roman again").left(), 2.0 + 48);
    // The label stands at the first-line indent, in ink: a Symbol bullet is drawn, not a blank.
    for (const char16_t* item : {u"A Symbol bullet", u"Old-style bullet", u"Second"}) {
      const QRectF line = at(item);
      const QRect label(2 + 22, static_cast<int>(line.top()), 24, static_cast<int>(line.height()));
      QVERIFY2(Render::Count(shot, label, Render::IsInk) >= 6, qPrintable(QString::fromUtf16(item)));
      QCOMPARE(Render::InkColumns(shot, QRect(0, label.top(), 24, label.height())).first, -1);
    }
  }

  void Pictures() {
    auto view = ShowFixture("render_picture");
    const QImage shot = Render::Grab(*view);
    // One 80 x 40 picture in the text and the same, scaled twice, in the cell; the
    // metafile copy of the first is not shown, the metafile alone is a frame.
    const int red = CountNear(shot, QColor(220, 0, 0));
    QVERIFY2(std::abs(red - 2 * 80 * 40) <= 80, qPrintable(QString::number(red)));
    QCOMPARE(view->Text().count(QChar(kObjectChar)), 3);
  }

  void VerticalMerges() {
    auto view = ShowFixture("render_vmerge");
    const QString& text = view->Text();
    auto at = [&](QStringView word, int from = 0) {
      const qsizetype pos = text.indexOf(word, from);
      if (pos < 0) qFatal("no %s", qPrintable(word.toString()));
      return *view->PositionRect(static_cast<std::uint32_t>(pos));
    };
    // Centred in three rows is beside the second, at the bottom beside the third.
    QVERIFY(std::abs(at(u"Centre").center().y() - at(u"r2").center().y()) <= 2);
    QVERIFY(std::abs(at(u"Bottom").center().y() - at(u"r3").center().y()) <= 2);
    // Five lines over two one-line rows: the rows make room before the next paragraph.
    QVERIFY(at(u"five").bottom() < at(u"Both ways").top());
    QVERIFY(at(u"\tb").top() - at(u"\ta").top() < 25);
    // Merged both ways: in the middle of its two rows.
    const qreal middle = (at(u"x1").center().y() + at(u"x2").center().y()) / 2;
    QVERIFY(std::abs(at(u"Both ways", text.indexOf(u"Both ways") + 1).center().y() - middle) <= 2);
  }

  void VerticalText() {
    auto view = ShowFixture("render_vtext");
    const QString& text = view->Text();
    auto at = [&](QStringView word) {
      const qsizetype pos = text.indexOf(word);
      if (pos < 0) qFatal("no %s", qPrintable(word.toString()));
      return *view->PositionRect(static_cast<std::uint32_t>(pos));
    };
    // Turned anticlockwise the text runs up, clockwise down, unbroken in a row of no set
    // height, which grows to hold it.
    QVERIFY(at(u"Upwards").center().y() - at(u"text\t").center().y() > 40);
    QVERIFY(at(u"wards\t").center().y() - at(u"Downwards").center().y() > 30);
    QVERIFY(std::abs(at(u"Upwards").center().x() - at(u"text\t").center().x()) < 2);
    // In a row 100 px tall its lines break at the row's height, each further right.
    QVERIFY(at(u"words wrap").center().x() - at(u"Up centre").center().x() > 10);
  }
};

TOM3_TEST_MAIN(FixtureRenderTest)
#include "FixtureRenderTest.moc"
