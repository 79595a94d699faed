#include "form/WideScreenLayout.h"

#include <QtTest>

#include <array>

namespace {

// The five controls the rule moves: designed left, wide left, width.
struct TMovable {
  int DesignLeft;
  int WideLeft;
  int Width;
};
constexpr std::array<TMovable, 5> kMovable = {{
    {430, 570, 170},   // Button1
    {200, 340, 626},   // Label2
    {825, 1150, 170},  // Button2
    {825, 1150, 170},  // Edit2
    {863, 1190, 100},  // Button4
}};

using TLefts = std::array<int, 5>;

TLefts Apply(const TLefts& current, int screenWidth, int clientWidth) {
  TLefts result{};
  for (std::size_t i = 0; i < kMovable.size(); ++i)
    result[i] = WideScreenLeft(screenWidth, current[i], kMovable[i].WideLeft, kMovable[i].Width, clientWidth);
  return result;
}

TLefts Designed() { return {430, 200, 825, 825, 863}; }

}  // namespace

Q_DECLARE_METATYPE(TLefts)

class WideScreenLayoutTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void OneApplication_data() {
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("client");
    QTest::addColumn<TLefts>("lefts");
    QTest::newRow("1024 keeps the design") << 1024 << 1024 << Designed();
    QTest::newRow("1035 keeps the design") << 1035 << 1035 << Designed();
    // At 1036 the wide edges would put Button2, Edit2 and Button4 past the right edge.
    QTest::newRow("1036 moves, pulled inside") << 1036 << 1036 << TLefts{570, 340, 866, 866, 936};
    QTest::newRow("1280 moves, pulled inside") << 1280 << 1280 << TLefts{570, 340, 1110, 1110, 1180};
    QTest::newRow("1280 with a frame") << 1280 << 1278 << TLefts{570, 340, 1108, 1108, 1178};
    QTest::newRow("1920 takes the wide edges") << 1920 << 1920 << TLefts{570, 340, 1150, 1150, 1190};
    QTest::newRow("1320 fits Button2 exactly") << 1320 << 1320 << TLefts{570, 340, 1150, 1150, 1190};
    QTest::newRow("client narrower than a control") << 1920 << 100 << TLefts{0, 0, 0, 0, 0};
  }

  void OneApplication() {
    QFETCH(int, screen);
    QFETCH(int, client);
    QFETCH(TLefts, lefts);
    const TLefts result = Apply(Designed(), screen, client);
    QCOMPARE(result, lefts);
    for (std::size_t i = 0; i < kMovable.size(); ++i) {
      if (screen >= kWideScreenMinWidth && client >= kMovable[i].Width)
        QVERIFY(result[i] + kMovable[i].Width <= client);
    }
  }

  // The rule only ever moves controls to their wide places; a screen that grows
  // moves them at the next application, one that shrinks leaves them.
  void ScreenGrowsThenShrinks() {
    TLefts lefts = Apply(Designed(), 1024, 1024);
    QCOMPARE(lefts, Designed());
    lefts = Apply(lefts, 1920, 1920);
    const TLefts wide{570, 340, 1150, 1150, 1190};
    QCOMPARE(lefts, wide);
    lefts = Apply(lefts, 1024, 1024);
    QCOMPARE(lefts, wide);
    lefts = Apply(lefts, 1035, 1035);
    QCOMPARE(lefts, wide);
  }
};

QTEST_APPLESS_MAIN(WideScreenLayoutTest)
#include "WideScreenLayoutTest.moc"
