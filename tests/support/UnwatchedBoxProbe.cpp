// Run by BoxWatcherTest, not by ctest: a click opens a box that no test
// expects. The watcher must fail that test at once and let the run go on.

#include "controls/Exception.h"
#include "controls/TButton.h"
#include "controls/TForm.h"
#include "support/TestMain.h"

class TUnwatchedBoxProbe : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void AClickOpensABoxNobodyExpects() {
    TForm form;
    TButton button(&form);
    button.SetOnClick([](TObject*) { throw Exception(QStringLiteral("unwatched box")); });
    form.ShowInitially();
    QTest::mouseClick(button.Widget(), Qt::LeftButton);
  }

  void TheNextTestRuns() { QVERIFY(true); }
};

TOM3_TEST_MAIN(TUnwatchedBoxProbe)

#include "UnwatchedBoxProbe.moc"
