// Lines, frames, borders and leaders of our own fixtures, measured as the office
// suite draws them at 96 dpi (0.5 in margins there, our view's 2 px here); each saves
// its picture beside the test, to set beside the office suite's.

#include "TRenderProbe.h"
#include "file/TChapterLoader.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

std::unique_ptr<TRichView> ShowFixture(const QString& name, int width = 640) {
  auto view = Render::Show(LoadRichTextFile(QStringLiteral(TOM3_FIXTURES "/rtf/%1.rtf").arg(name)), QSize(width, 480));
  view->clearFocus();
  QApplication::processEvents();
  Render::Grab(*view).save(QStringLiteral("%1.png").arg(name));
  return view;
}

QRectF At(TRichView& view, const char16_t* words) {
  return *view.PositionRect(static_cast<std::uint32_t>(view.Text().indexOf(words)));
}

// Rows of a colour in a column band, as runs [first, last].
std::vector<std::pair<int, int>> RowsNear(const QImage& shot, int x, QColor color) {
  std::vector<std::pair<int, int>> bands;
  for (int y = 0; y < shot.height(); ++y) {
    if (!Render::IsNear(shot.pixel(x, y), color)) continue;
    if (bands.empty() || bands.back().second != y - 1) bands.push_back({y, y});
    else bands.back().second = y;
  }
  return bands;
}

// Runs of ink along row y, as [first, last] columns.
std::vector<std::pair<int, int>> InkAlong(const QImage& shot, int y) {
  return Render::Runs(0, shot.width(), [&](int x) { return Render::IsInk(shot.pixel(x, y)); });
}

}  // namespace

class FrameRenderTest : public QObject {
  Q_OBJECT

private slots:
  // A line is its face's own single line, as the office suite spaces it: 24 pt
  // Times (Liberation Serif) is 1.15 em, 37 px, and 18 pt 28 px, where Qt gives 36 and 27.
  void LinePitch_data() {
    QTest::addColumn<int>("first");  // of the paragraphs, counted from the file's first
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pitch");
    QTest::newRow("Times 24 pt") << 0 << 4 << 37;
    QTest::newRow("Times 18 pt") << 4 << 5 << 28;
  }
  void LinePitch() {
    QFETCH(int, first);
    QFETCH(int, lines);
    QFETCH(int, pitch);
    auto view = ShowFixture(QStringLiteral("render_line_pitch"));
    const QStringList paragraphs = view->Text().split(QStringLiteral("\r\n"));
    std::uint32_t at = 0;
    for (int p = 0; p < first; ++p) at += static_cast<std::uint32_t>(paragraphs[p].size()) + 2;
    const qreal top = view->PositionRect(at)->top();
    for (int p = first; p < first + lines - 1; ++p) at += static_cast<std::uint32_t>(paragraphs[p].size()) + 2;
    const qreal last = view->PositionRect(at)->top();
    QCOMPARE(qRound((last - top) / (lines - 1)), pitch);
  }

  // Shading covers the paragraph's lines, not its space before and after; an empty
  // paragraph's line is as tall as its mark's font, here a thin rule of 2 pt.
  void ShadingSpace() {
    auto view = ShowFixture(QStringLiteral("render_shading_space"));
    const auto bands = RowsNear(Render::Grab(*view), 600, QColor(200, 224, 255));
    QVERIFY2(bands.size() == 2, qPrintable(Render::RunsText(bands)));
    const QRectF before = At(*view, u"Before"), shaded = At(*view, u"Shaded");
    QVERIFY2(bands[0].first - before.bottom() >= 32, qPrintable(Render::RunsText(bands)));
    QVERIFY2(std::abs(bands[0].second - bands[0].first + 1 - shaded.height()) <= 1,
             qPrintable(Render::RunsText(bands)));
    QVERIFY2(bands[1].second - bands[1].first + 1 <= 4, qPrintable(Render::RunsText(bands)));
  }

  // A boxed paragraph and a boxed one with a shadow are two frames, a line between
  // them; the second's shadow thickens its right and bottom edges to 2 px, as the
  // office suite draws it.
  void BoxAndShadowedBoxAreTwoFrames() {
    auto view = ShowFixture(QStringLiteral("render_box_shadow"));
    const QImage shot = Render::Grab(*view);
    const QRectF box = At(*view, u"In a box"), shadowed = At(*view, u"In a box with");
    int between = 0;
    for (int y = static_cast<int>(box.bottom()); y <= static_cast<int>(shadowed.top()); ++y)
      between = std::max(between, Render::Count(shot, QRect(100, y, 400, 1), Render::IsInk));
    QVERIFY2(between == 400, qPrintable(QString::number(between)));
    // The frames' right edges, across the middle of each text.
    auto rightEdge = [&](const QRectF& text) {
      const auto runs = InkAlong(shot, static_cast<int>(text.center().y()));
      return runs.back().second - runs.back().first + 1;
    };
    QCOMPARE(rightEdge(box), 1);
    QCOMPARE(rightEdge(shadowed), 2);
    // The bottom edge: the two lowest rows of the frame hold ink along it.
    const auto rows = RowsNear(shot, 300, Qt::black);
    QVERIFY2(rows.size() >= 3 && rows.back().second - rows.back().first + 1 == 2, qPrintable(Render::RunsText(rows)));
  }

  // Dashed and dotted borders in the office suite's lengths: dashes 11 px on and 3 off,
  // dots 1 on and 1 off, at a 1 px line.
  void BorderDashes_data() {
    QTest::addColumn<QString>("above");  // the words of the bordered paragraph
    QTest::addColumn<QString>("below");  // those of the next one
    QTest::addColumn<int>("on");
    QTest::addColumn<int>("off");
    QTest::addColumn<int>("slack");  // pixels either way, for antialiased ends
    QTest::newRow("dashes") << QStringLiteral("Dashed below") << QStringLiteral("Between") << 11 << 3 << 1;
    QTest::newRow("dots") << QStringLiteral("Dotted below") << QStringLiteral("After") << 1 << 1 << 0;
  }
  void BorderDashes() {
    QFETCH(QString, above);
    QFETCH(QString, below);
    QFETCH(int, on);
    QFETCH(int, off);
    QFETCH(int, slack);
    auto view = ShowFixture(QStringLiteral("render_border_dash"));
    const QImage shot = Render::Grab(*view);
    const QRectF text = At(*view, reinterpret_cast<const char16_t*>(above.utf16()));
    const QRectF next = At(*view, reinterpret_cast<const char16_t*>(below.utf16()));
    // The rule: the row between the two paragraphs with the most ink.
    int rule = -1, most = 0;
    for (int y = static_cast<int>(text.bottom()); y <= static_cast<int>(next.top()); ++y)
      if (const int n = static_cast<int>(InkAlong(shot, y).size()); n > most) most = n, rule = y;
    QVERIFY2(rule >= 0 && most > 10,
             qPrintable(QStringLiteral("%1 %2 %3").arg(text.bottom()).arg(next.top()).arg(rule)));
    const auto runs = InkAlong(shot, rule);
    // Past the first run, which may meet the rule's start.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
      const int length = runs[i].second - runs[i].first + 1, gap = runs[i + 1].first - runs[i].second - 1;
      QVERIFY2(std::abs(length - on) <= slack && std::abs(gap - off) <= slack, qPrintable(Render::RunsText(runs)));
    }
  }

  // Dot leaders are full stops packed from the text on: a dot every 4 px at 12 pt and
  // every 5.3 px at 16 pt, the first right after the text, not on a grid of their own.
  void TabLeaders_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<qreal>("period");
    QTest::newRow("12 pt, right tab") << QStringLiteral("Chapter one") << QStringLiteral("17") << 4.0;
    QTest::newRow("12 pt, left tab") << QStringLiteral("Chapter two") << QStringLiteral("23") << 4.0;
    QTest::newRow("16 pt") << QStringLiteral("Chapter three") << QStringLiteral("31") << 16 * 4 / 3.0 / 4;
  }
  void TabLeaders() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(qreal, period);
    auto view = ShowFixture(QStringLiteral("render_tab_dots"));
    const QImage shot = Render::Grab(*view);
    const QString& text = view->Text();
    const auto tab = static_cast<std::uint32_t>(text.indexOf(before) + before.size());
    const QRectF from = *view->PositionRect(tab);
    const int to = static_cast<int>(view->PositionRect(static_cast<std::uint32_t>(text.indexOf(after, tab)))->left());
    std::vector<std::pair<int, int>> dots;
    for (int y = static_cast<int>(from.top()); y < static_cast<int>(from.bottom()); ++y) {
      std::vector<std::pair<int, int>> row;
      for (const auto& run : InkAlong(shot, y))
        if (run.first >= from.left() && run.second < to) row.push_back(run);
      if (row.size() > dots.size()) dots = row;
    }
    QVERIFY2(dots.size() > 10, qPrintable(Render::RunsText(dots)));
    const qreal pitch = (dots.back().first - dots.front().first) / static_cast<qreal>(dots.size() - 1);
    QVERIFY2(std::abs(pitch - period) < 0.5, qPrintable(QString::number(pitch) + u' ' + Render::RunsText(dots)));
    QVERIFY2(dots.front().first - from.left() <= 3,
             qPrintable(QString::number(from.left()) + u' ' + Render::RunsText(dots)));
    QVERIFY2(to - dots.back().second <= period + 2, qPrintable(QString::number(to) + u' ' + Render::RunsText(dots)));
  }

  // Every full line of a justified paragraph ends on the right margin, those that end
  // in a hyphen too, at whatever width they wrap.
  void JustifiedLinesReachTheMargin_data() {
    QTest::addColumn<int>("width");
    for (int width = 400; width <= 640; width += 40) QTest::addRow("%d px", width) << width;
  }
  void JustifiedLinesReachTheMargin() {
    QFETCH(int, width);
    auto view = ShowFixture(QStringLiteral("render_justify_hyphen"), width);
    const QImage shot = Render::Grab(*view);
    const auto lines = Render::InkRows(shot, shot.rect());
    QVERIFY(lines.size() >= 3);
    const int edge = width - 2 - 1;
    QStringList ends;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
      ends << QString::number(
          Render::InkColumns(shot, QRect(0, lines[i].first, width, lines[i].second - lines[i].first + 1)).second);
    for (const QString& end : ends) QVERIFY2(std::abs(end.toInt() - edge) <= 1, qPrintable(ends.join(u' ')));
  }
};

TOM3_TEST_MAIN(FrameRenderTest)
#include "FrameRenderTest.moc"
