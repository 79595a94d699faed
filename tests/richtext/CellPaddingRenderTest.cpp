// Where the office suite sets a table's cells and their text, in our own fixtures at
// 96 dpi: padding as the file gives it (none where it gives none) and a row set out
// left of the margin. Each saves its picture beside the test.

#include "TRenderProbe.h"
#include "file/TChapterLoader.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

std::unique_ptr<TRichView> ShowFixture(const QString& name) {
  auto view = Render::Show(LoadRichTextFile(QStringLiteral(TOM3_FIXTURES "/rtf/%1.rtf").arg(name)), QSize(640, 480));
  view->clearFocus();
  QApplication::processEvents();
  Render::Grab(*view).save(QStringLiteral("%1.png").arg(name));
  return view;
}

QRectF At(TRichView& view, const QString& words) {
  return *view.PositionRect(static_cast<std::uint32_t>(view.Text().indexOf(words)));
}

// Columns of ink across the rows of rect, as runs [first, last].
std::vector<std::pair<int, int>> InkRuns(const QImage& shot, const QRectF& rect) {
  const QRect r = rect.toAlignedRect();
  return Render::Runs(0, shot.width(), [&](int x) {
    return Render::Count(shot, QRect(x, r.top() + 2, 1, r.height() - 4), Render::IsInk) > 0;
  });
}

}  // namespace

class CellPaddingRenderTest : public QObject {
  Q_OBJECT

private slots:
  // A row that gives neither gap nor padding sets its text right inside the border's
  // line: "L" 2 px from the border, as the office suite (the glyph's bearing and the line).
  void NoPaddingAddsNone() {
    auto view = ShowFixture(QStringLiteral("render_padding_none"));
    const auto runs = InkRuns(Render::Grab(*view), At(*view, QStringLiteral("Left")));
    QVERIFY2(runs.size() >= 2, qPrintable(Render::RunsText(runs)));
    QVERIFY2(runs[1].first - runs[0].first <= 2, qPrintable(Render::RunsText(runs)));
  }

  // \trleft and \cellx place the cells' text from the margin, their borders left of it
  // by the left padding: with \trleft-720 the second cell's border is 2 in less 7 px
  // right of the paragraphs' margin, the first cell's text whole in the view.
  void RowSetOutLeftOfTheMargin() {
    auto view = ShowFixture(QStringLiteral("render_table_trleft"));
    const QImage shot = Render::Grab(*view);
    const qreal margin = At(*view, QStringLiteral("After")).left();
    const QRectF second = At(*view, QStringLiteral("Second"));
    const auto runs = InkRuns(shot, second);
    int border = -1;
    for (const auto& run : runs)
      if (run.second < second.left()) border = run.first;
    QVERIFY2(std::abs(border - margin - (192 - 7)) <= 1,
             qPrintable(QString::number(margin) + u' ' + Render::RunsText(runs)));
    // The first cell's text 48 px left of the margin, and shown.
    const QRectF first = At(*view, QStringLiteral("First"));
    QVERIFY2(std::abs(first.left() - (margin - 48)) <= 1, qPrintable(QString::number(first.left())));
    QVERIFY(first.left() >= 0);
  }

  // A cell's padding as Word writes it, its left one in \clpadt and its top one in
  // \clpadl, read as Word and the office suite read it; a padding without its unit
  // word is twips.
  void CellPadding_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("Word's swapped sides") << QStringLiteral("render_padding_word") << 48 << 16;
    QTest::newRow("no unit word") << QStringLiteral("render_padding_nounit") << 48 << 1;
  }
  void CellPadding() {
    QFETCH(QString, fixture);
    QFETCH(int, left);
    QFETCH(int, top);
    auto view = ShowFixture(fixture);
    const QImage shot = Render::Grab(*view);
    const QRectF padded = At(*view, QStringLiteral("Padded"));
    const auto runs = InkRuns(shot, padded);
    QVERIFY2(!runs.empty() && std::abs(padded.left() - runs[0].first - left) <= 1,
             qPrintable(QString::number(padded.left()) + u' ' + Render::RunsText(runs)));
    // The row's top border: the lowest ink row above the text in its column.
    const int x = runs[0].first + 4;
    int border = static_cast<int>(padded.top());
    while (border > 0 && !Render::IsInk(shot.pixel(x, border))) --border;
    QVERIFY2(std::abs(padded.top() - border - top) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(padded.top()).arg(border)));
  }
};

TOM3_TEST_MAIN(CellPaddingRenderTest)
#include "CellPaddingRenderTest.moc"
