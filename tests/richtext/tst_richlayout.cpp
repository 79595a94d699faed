/*
 * Shows real TRichView widgets and reads back where the text ends, how many layouts the first page
 * costs and how far the horizontal bar reaches. A test slot builds a document and passes it to
 * Show, which keeps the widget in FView, then drives the scroll bars, keys or wheel and measures
 * through PositionRect and LayoutCount. Wheel sends to FView's viewport, so Show has to run first.
 * The view lasts for one data row: cleanup destroys it before the next.
 */
#include "TDocumentFixtures.h"
#include "richtext/TRichView.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

// What the view lays out, and how far it lets the text scroll.
class TestRichLayout : public QObject {
  Q_OBJECT

  std::unique_ptr<TRichView> FView;

  TRichView& Show(TRichDocument doc, QSize size = QSize(400, 300)) {
    FView = std::make_unique<TRichView>();
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps line heights independent of the screen's DPI.
    font.setPixelSize(13);
    FView->setFont(font);
    FView->resize(size);
    FView->show();
    // Delivers the pending show and resize events before the document arrives, so layout counts
    // are not mixed with those of the window opening.
    QApplication::processEvents();
    FView->SetDocument(std::move(doc));
    QApplication::processEvents();
    return *FView;
  }

  static QStringList Lines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) lines << QStringLiteral("line %1").arg(i);
    return lines;
  }

  void Wheel(int delta) {
    const QPointF at(50, 50);
    // The pixel delta stays null and the angle delta carries the movement: 120 units are one
    // notch, negative is down, so 100 calls with -120 turn 100 notches.
    QWheelEvent wheel(at, FView->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(FView->viewport(), &wheel);
  }

private slots:
  void cleanup() { FView.reset(); }

  void TheLastLineStopsAtTheBottom_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("the scroll bar dragged to its end") << "bar";
    QTest::newRow("the scroll bar at its end twice") << "bar,bar";
    QTest::newRow("ctrl+end") << "Ctrl+End";
    QTest::newRow("page down past the end") << "pages";
    QTest::newRow("the wheel past the end") << "wheel";
  }
  void TheLastLineStopsAtTheBottom() {
    QFETCH(QString, action);
    TRichView& view = Show(Fixtures::Paragraphs(Lines(200)));
    for (const QString& step : action.split(u',')) {
      if (step == QLatin1String("bar")) {
        // The maximum is read anew at each step, so "bar,bar" also covers a range that changed
        // after the first jump.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
      } else if (step == QLatin1String("pages")) {
        for (int i = 0; i < 30; ++i) QTest::keySequence(&view, QKeySequence(QStringLiteral("PgDown")));
      } else if (step == QLatin1String("wheel")) {
        for (int i = 0; i < 100; ++i) Wheel(-120);
      } else {
        QTest::keySequence(&view, QKeySequence(step));
      }
    }
    view.viewport()->grab();
    const auto end = static_cast<std::uint32_t>(view.Text().size());
    const std::optional<QRectF> last = view.PositionRect(end);
    QVERIFY2(last.has_value(), "the last line is not shown");
    const qreal height = view.viewport()->height();
    // The last line's bottom at the view's bottom: neither cut off nor with blank space below it.
    QVERIFY2(last->bottom() <= height && last->bottom() > height - last->height(),
             qPrintable(QStringLiteral("%1 in %2").arg(last->bottom()).arg(height)));
    QVERIFY(view.TopBlock() > 150);
  }

  void ATallTextIsLaidOutOnceBesideItsBar_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("bar");
    QTest::newRow("a text that fits") << 5 << false;
    QTest::newRow("a text of a few pages") << 100 << true;
    QTest::newRow("a long text") << 100000 << true;
  }
  void ATallTextIsLaidOutOnceBesideItsBar() {
    QFETCH(int, lines);
    QFETCH(bool, bar);
    TRichView& view = Show(Fixtures::Paragraphs(Lines(lines)));
    view.viewport()->grab();
    QCOMPARE(view.verticalScrollBar()->isVisible(), bar);
    // Whole lines that fit, plus two for partly visible ones. At 300 px and about 15 px a line
    // that is 22, so 100 and 100000 lines share one limit, while 5 lines without a bar may take 10
    // layouts.
    const int shown = static_cast<int>(view.viewport()->height() / QFontMetricsF(view.font()).lineSpacing()) + 2;
    // Only the first page: neither the end of the text nor a second layout once the bar narrowed the view.
    QVERIFY2(view.LayoutCount() <= static_cast<std::size_t>(std::min(lines, shown)) * (bar ? 1 : 2),
             qPrintable(QString::number(view.LayoutCount())));
  }

  void EveryDrawnCellIsInTheHorizontalRange_data() {
    QTest::addColumn<int>("edges");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("rowLeft");
    QTest::newRow("cells past the last \\cellx") << 3 << 9 << 0;
    QTest::newRow("a row without \\cellx") << 0 << 8 << 0;
    QTest::newRow("a row shifted right of its \\trleft") << 3 << 9 << -1440;
  }
  void EveryDrawnCellIsInTheHorizontalRange() {
    QFETCH(int, edges);
    QFETCH(int, cells);
    QFETCH(int, rowLeft);
    TRichDocument doc;
    TRowFormat row = Fixtures::GridRow(edges, 1440);
    row.Left = rowLeft;
    const std::uint32_t rowFormat = doc.InternRowFormat(row);
    for (int c = 0; c < cells; ++c) {
      doc.AppendText(QStringLiteral("c%1").arg(c), 0);
      doc.EndCell(0);
    }
    doc.EndRow(rowFormat);
    doc.Finish();
    TRichView& view = Show(std::move(doc));
    QVERIFY(view.horizontalScrollBar()->isVisible());
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    // The 2 is the length of "c8", so the position is just after the last cell's text. It holds
    // while the last index has one digit; more than ten cells would need a longer step.
    const auto end = static_cast<std::uint32_t>(view.Text().indexOf(QStringLiteral("c%1").arg(cells - 1)) + 2);
    const QRectF last = *view.PositionRect(end);
    QVERIFY2(last.left() >= 0 && last.right() <= view.viewport()->width(),
             qPrintable(QStringLiteral("%1 in %2").arg(last.left()).arg(view.viewport()->width())));
  }
};

TOM3_TEST_MAIN(TestRichLayout)
#include "tst_richlayout.moc"
