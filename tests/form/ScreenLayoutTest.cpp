#include "ContentsClicks.h"
#include "controls/TScreen.h"
#include "richtext/TRichView.h"
#include "support/TFormFixture.h"
#include "support/TVolumeFixture.h"
#include "support/TestMain.h"

#include <QImage>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

// The chapter screen on the screen this run was started with (CTest runs it on
// several sizes and scales): the back button, the search box and the search button
// lie whole in the client area, left of the text's scroll bar, and the text and its
// pinned header rows begin below them.
class TScreenLayoutTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void ControlsLieWholeLeftOfTheScrollBar_data();
  void ControlsLieWholeLeftOfTheScrollBar();
  void NothingOfTheTextShowsUnderTheControls();
  void ControlsGoBackRightWhenTheBarGoes();

private:
  void Open(int chapter);
  void CheckControls();

  std::unique_ptr<TVolumeFixture> FVolume;
  std::unique_ptr<TFormFixture> FForm;
};

namespace {

constexpr int kWithSearch = 20;     // XXI
constexpr int kWithoutSearch = 12;  // XIII
constexpr int kShort = 0;           // I
constexpr int kRows = 300;
const QColor kHeaderShade(255, 255, 0);

// A title as wide as a line can be, a table with a shaded header row, kRows rows
// (row 250 begins with "needle") and a last paragraph.
QByteArray LongChapter() {
  QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red255\\green255\\blue0;}\\fs24 ";
  for (int i = 0; i < 40; ++i) rtf += "Title ";
  rtf += "\\par\\trowd\\trhdr\\clcbpat1\\cellx3000\\clcbpat1\\cellx6000\\pard\\intbl head\\cell count\\cell\\row ";
  for (int i = 0; i < kRows; ++i) {
    rtf += "\\trowd\\cellx3000\\cellx6000\\pard\\intbl " + QByteArray(i == 250 ? "needle" : "word") +
           QByteArray::number(i) + "\\cell " + QByteArray::number(i * 7) + "\\cell\\row ";
  }
  return rtf + "\\pard The end.}";
}

QWidget* Surface() { return Form1->Surface(); }
TRichView* View() { return Form1->RichEdit1->View(); }

// The left edge of the text's vertical scroll bar on the window, or its right edge
// when the bar is hidden.
int RightLimit() {
  const QScrollBar* bar = View()->verticalScrollBar();
  return bar->isVisibleTo(View()) ? bar->mapTo(Surface(), QPoint(0, 0)).x() : Surface()->width();
}

// Below the shown chapter controls.
int BandBottom() {
  int bottom = 0;
  for (TControl* control : {static_cast<TControl*>(Form1->Button2), static_cast<TControl*>(Form1->Edit2),
                            static_cast<TControl*>(Form1->Button4)}) {
    if (control->Visible()) bottom = std::max(bottom, control->Widget()->geometry().bottom() + 1);
  }
  return bottom;
}

int TextTop() { return View()->viewport()->mapTo(Surface(), QPoint(0, 0)).y(); }

// The window as drawn, read at a point of its own (logical) pixels.
class TShot {
public:
  TShot() : FImage(Surface()->grab().toImage()) {}
  QColor At(int x, int y) const {
    const qreal ratio = FImage.devicePixelRatio();
    return FImage.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
  }
  bool Dark(int x, int y) const {
    const QColor c = At(x, y);
    return c.red() + c.green() + c.blue() < 250;
  }

private:
  QImage FImage;
};

}  // namespace

void TScreenLayoutTest::init() {
  FVolume = std::make_unique<TVolumeFixture>();
  QVERIFY(FVolume->Valid());
  FVolume->WriteVolume();
  for (int chapter : {kWithSearch, kWithoutSearch}) {
    const QString name = ChapterCatalogue()[static_cast<size_t>(chapter)].FileName.section('\\', 1);
    FVolume->Write(QStringLiteral("CHAPTERS/") + name, LongChapter());
  }
  FForm = std::make_unique<TFormFixture>();
  QVERIFY(FForm->Exposed());
  QTRY_COMPARE(Form1->Widget()->frameGeometry(), Form1->Widget()->screen()->availableGeometry());
}

void TScreenLayoutTest::cleanup() {
  FForm.reset();
  FVolume.reset();
}

void TScreenLayoutTest::Open(int chapter) {
  if (!Form1->TreeView1->Visible()) ClickButton(Form1->Button1);
  ClickLine(chapter);
  QVERIFY(Form1->RichEdit1->Visible());
  QCoreApplication::processEvents();
}

void TScreenLayoutTest::CheckControls() {
  const int limit = RightLimit();
  for (TControl* control : {static_cast<TControl*>(Form1->Button2), static_cast<TControl*>(Form1->Edit2),
                            static_cast<TControl*>(Form1->Button4)}) {
    const QRect shown = control->Widget()->geometry();
    QVERIFY2(Surface()->rect().contains(shown), qPrintable(QStringLiteral("%1 px wide").arg(Surface()->width())));
    QVERIFY(shown.right() < limit);
    // Where the window placed it, or moved left just as far as needed.
    QCOMPARE(shown.left(), std::min(control->Left(), limit - shown.width()));
  }
}

void TScreenLayoutTest::ControlsLieWholeLeftOfTheScrollBar_data() {
  QTest::addColumn<int>("chapter");
  QTest::addColumn<bool>("search");
  QTest::addColumn<bool>("bar");
  QTest::newRow("long, with search") << kWithSearch << true << true;
  QTest::newRow("long, without search") << kWithoutSearch << false << true;
  QTest::newRow("short, with search") << kShort << true << false;
}

void TScreenLayoutTest::ControlsLieWholeLeftOfTheScrollBar() {
  QFETCH(int, chapter);
  QFETCH(bool, search);
  QFETCH(bool, bar);
  Open(chapter);
  QCOMPARE(Form1->Button4->Visible(), search);
  QCOMPARE(View()->verticalScrollBar()->isVisibleTo(View()), bar);
  CheckControls();
  // The text begins just below the controls shown.
  QVERIFY(TextTop() >= BandBottom());
  QVERIFY(TextTop() <= BandBottom() + 8);
}

// At the start of the chapter, with header rows pinned, with a found row brought
// into view and at the end, what the view shows lies below the controls.
void TScreenLayoutTest::NothingOfTheTextShowsUnderTheControls() {
  Open(kWithSearch);
  const int band = BandBottom();
  const int left = Form1->Button2->Widget()->x() - 4;
  const TShot start;
  // Beside the controls, the band holds no letter of the title: it begins below.
  for (int y = 4; y < band; ++y)
    for (int x = 10; x < left; ++x) QVERIFY2(!start.Dark(x, y), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
  QVERIFY(View()->PositionRect(0).has_value());
  QVERIFY(View()->PositionRect(0)->top() >= 0);

  // Down the table, as the scroll bar's thumb is dragged.
  View()->verticalScrollBar()->setValue(kRows / 3);
  QVERIFY(View()->PinnedHeight() > 0);
  const TShot pinned;
  int firstShade = -1;
  for (int y = 0; y < Surface()->height() && firstShade < 0; ++y)
    if (pinned.At(20, y) == kHeaderShade) firstShade = y;
  QVERIFY2(firstShade >= band, qPrintable(QStringLiteral("header row at %1, band to %2").arg(firstShade).arg(band)));

  static_cast<QLineEdit*>(Form1->Edit2->Widget())->setText(QStringLiteral("needle"));
  ClickButton(Form1->Button4);
  const std::optional<QRectF> found = View()->PositionRect(static_cast<std::uint32_t>(Form1->RichEdit1->SelStart()));
  QVERIFY(found);
  QVERIFY(found->top() >= View()->PinnedHeight());
  QVERIFY(found->bottom() <= View()->viewport()->height());

  View()->setFocus();
  QTest::keyClick(View(), Qt::Key_End, Qt::ControlModifier);
  const std::optional<QRectF> end = View()->PositionRect(static_cast<std::uint32_t>(View()->Text().size()));
  QVERIFY(end);
  QVERIFY(end->top() >= 0);
  QVERIFY(end->bottom() <= View()->viewport()->height());
}

// A short chapter after a long one: with the bar gone, the controls stand where the
// window placed them again, as far as the client area allows.
void TScreenLayoutTest::ControlsGoBackRightWhenTheBarGoes() {
  Open(kWithSearch);
  QVERIFY(View()->verticalScrollBar()->isVisibleTo(View()));
  CheckControls();
  ClickButton(Form1->Button2);
  Open(kShort);
  QVERIFY(!View()->verticalScrollBar()->isVisibleTo(View()));
  CheckControls();
  QCOMPARE(Form1->Button2->Widget()->x(), std::min(Form1->Button2->Left(), Surface()->width() - 170));
}

TOM3_TEST_MAIN(TScreenLayoutTest)

#include "ScreenLayoutTest.moc"
