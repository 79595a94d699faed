// Where the view stands over its blocks, on blocks of given heights and no widget:
// the end's last page, the bar that counts blocks, scrolling by pixels and by lines,
// and that nothing past what is shown is measured.
#include "richtext/TScrollModel.h"
#include "support/TestMain.h"

#include <QTest>

namespace {

using TPos = TScrollModel::TPos;

// Blocks of the given heights, lines every lineHeight pixels within each, in a view
// of viewHeight; counts how often a height is asked for.
class TFakeGeometry : public TScrollGeometry {
public:
  TFakeGeometry(std::vector<qreal> heights, qreal viewHeight, qreal lineHeight = 0)
      : FHeights(std::move(heights)),
        FViewHeight(viewHeight),
        FLineHeight(lineHeight) {}
  qreal ViewHeight() override { return FViewHeight; }
  std::size_t Count() override { return FHeights.size(); }
  qreal Height(std::size_t block) override {
    ++Asked;
    return FHeights.at(block);
  }
  std::vector<qreal> LineTops(std::size_t block) override {
    std::vector<qreal> tops{0};
    if (FLineHeight > 0)
      for (qreal y = FLineHeight; y < FHeights.at(block); y += FLineHeight) tops.push_back(y);
    return tops;
  }
  std::size_t Asked = 0;

private:
  std::vector<qreal> FHeights;
  qreal FViewHeight;
  qreal FLineHeight;
};

}  // namespace

Q_DECLARE_METATYPE(TPos)

class ScrollModelTest : public QObject {
  Q_OBJECT

private slots:
  // The top stops where the last block's bottom meets the view's bottom; a last top
  // block shown in part is one more step of the bar.
  void TheTopStopsAtTheLastPage_data() {
    QTest::addColumn<std::vector<qreal>>("heights");
    QTest::addColumn<qreal>("view");
    QTest::addColumn<TPos>("end");
    QTest::addColumn<int>("barMaximum");
    QTest::newRow("a remainder") << std::vector<qreal>(5, 10) << 25.0 << TPos{2, 5} << 3;
    QTest::newRow("whole blocks") << std::vector<qreal>(5, 10) << 30.0 << TPos{2, 0} << 2;
    QTest::newRow("text shorter than the view") << std::vector<qreal>(2, 10) << 50.0 << TPos{0, 0} << 0;
    QTest::newRow("a last block taller than the view") << std::vector<qreal>{10, 10, 100} << 30.0 << TPos{2, 70} << 3;
  }
  void TheTopStopsAtTheLastPage() {
    QFETCH(std::vector<qreal>, heights);
    QFETCH(qreal, view);
    QFETCH(TPos, end);
    QFETCH(int, barMaximum);
    TFakeGeometry geometry(heights, view);
    TScrollModel scroll;
    scroll.Reset(&geometry);
    scroll.SetTop(TPos{heights.size() - 1, 1000});
    QCOMPARE(scroll.Top(), end);
    QCOMPARE(scroll.BarMaximum(), static_cast<std::size_t>(barMaximum));
    QCOMPARE(scroll.BarValue(), static_cast<std::size_t>(barMaximum));
    // The bar moved anywhere past the end comes back to it.
    scroll.SetTop(TPos{});
    QVERIFY(scroll.SetBarValue(heights.size() + 5) || end == TPos{});
    QCOMPARE(scroll.Top(), end);
  }

  // Until the view comes near the end, every block may come to the top and nothing
  // below the view is measured: a jump into a million blocks measures a screen.
  void OnlyWhatIsShownIsMeasured() {
    TFakeGeometry geometry(std::vector<qreal>(1000000, 20), 300);
    TScrollModel scroll;
    scroll.Reset(&geometry);
    scroll.SetTop(TPos{500000, 5});
    QCOMPARE(scroll.Top(), (TPos{500000, 5}));
    QCOMPARE(scroll.BarMaximum(), std::size_t{999999});
    QVERIFY2(geometry.Asked < 40, qPrintable(QString::number(geometry.Asked)));
    QVERIFY(!scroll.EndKnown());
  }

  void ScrollingByPixelsCrossesBlocks_data() {
    QTest::addColumn<TPos>("from");
    QTest::addColumn<qreal>("by");
    QTest::addColumn<TPos>("to");
    QTest::newRow("within a block") << TPos{1, 0} << 5.0 << TPos{1, 5};
    QTest::newRow("down into the next") << TPos{1, 5} << 10.0 << TPos{2, 5};
    QTest::newRow("down over several") << TPos{0, 0} << 35.0 << TPos{3, 5};
    QTest::newRow("up into the one above") << TPos{2, 5} << -10.0 << TPos{1, 5};
    QTest::newRow("up past the top") << TPos{1, 0} << -100.0 << TPos{0, 0};
    QTest::newRow("down past the end") << TPos{0, 0} << 1000.0 << TPos{7, 0};
  }
  void ScrollingByPixelsCrossesBlocks() {
    QFETCH(TPos, from);
    QFETCH(qreal, by);
    QFETCH(TPos, to);
    TFakeGeometry geometry(std::vector<qreal>(10, 10), 30);
    TScrollModel scroll;
    scroll.Reset(&geometry);
    scroll.SetTop(from);
    scroll.ScrollByPixels(by);
    QCOMPARE(scroll.Top(), to);
  }

  // Lines within a block, then the next block's first; up, the last line of the block above.
  void ScrollingByLinesStepsThroughLines_data() {
    QTest::addColumn<TPos>("from");
    QTest::addColumn<int>("lines");
    QTest::addColumn<TPos>("to");
    QTest::newRow("down a line") << TPos{0, 0} << 1 << TPos{0, 12};
    QTest::newRow("down into the next block") << TPos{0, 24} << 1 << TPos{1, 0};
    QTest::newRow("up into the block above") << TPos{1, 0} << -1 << TPos{0, 24};
    QTest::newRow("up from mid line") << TPos{1, 18} << -1 << TPos{1, 12};
    QTest::newRow("up past the top") << TPos{0, 12} << -5 << TPos{0, 0};
  }
  void ScrollingByLinesStepsThroughLines() {
    QFETCH(TPos, from);
    QFETCH(int, lines);
    QFETCH(TPos, to);
    TFakeGeometry geometry(std::vector<qreal>(10, 36), 100, 12);
    TScrollModel scroll;
    scroll.Reset(&geometry);
    scroll.SetTop(from);
    scroll.ScrollByLines(lines);
    QCOMPARE(scroll.Top(), to);
  }

  // A point of a block brought to a place in the view, and found there again.
  void APointComesWhereItIsAskedFor() {
    TFakeGeometry geometry(std::vector<qreal>(10, 10), 30);
    TScrollModel scroll;
    scroll.Reset(&geometry);
    scroll.SetTop(scroll.PosWithPointAt(5, 4, 17));
    QCOMPARE(scroll.Top(), (TPos{3, 7}));
    QCOMPARE(scroll.BlockTop(5), std::optional<qreal>(13));
    QCOMPARE(scroll.BlockAtY(17), (std::pair<std::size_t, qreal>{5, 13}));
    QCOMPARE(scroll.BlockTop(2), std::nullopt);
    QCOMPARE(scroll.BlockTop(9), std::nullopt);
    // Near the top of the text there is nothing above to fill the view with.
    QCOMPARE(scroll.PosWithPointAt(1, 2, 29), TPos{});
  }
};

TOM3_TEST_MAIN(ScrollModelTest)
#include "ScrollModelTest.moc"
