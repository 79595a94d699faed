// The one watcher of modal boxes: a box a test expects is noted and answered
// while the test waits on it; one it does not expect fails that test at once,
// where a box nobody presses would hold the run until its timeout.

#include "controls/ShowMessage.h"
#include "form/ApplicationTitle.h"
#include "support/TBoxWatcher.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QProcess>

class TBoxWatcherTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void AnExpectedBoxIsNotedAndAnsweredWhileOpen() {
    bool openDuringOnBox = false;
    TBoxWatcher boxes([&] { openDuringOnBox = QApplication::activeModalWidget() != nullptr; });
    ShowMessage(QStringLiteral("Не найдено!"));
    QCOMPARE(boxes.Seen().size(), 1);
    const TSeenBox& box = boxes.Seen().first();
    QCOMPARE(box.Title, ApplicationTitle());
    QCOMPARE(box.Text, QStringLiteral("Не найдено!"));
    QCOMPARE(box.Icon, QMessageBox::NoIcon);
    QCOMPARE(box.Buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.Modal);
    QVERIFY(openDuringOnBox);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  void AnUnexpectedBoxFailsTheTestAtOnce() {
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(TOM3_UNWATCHED_BOX_PROBE), {});
    // Far below the probe's own watchdog: an unanswered box would still be waiting.
    QVERIFY(probe.waitForFinished(120000));
    const QString output = QString::fromUtf8(probe.readAll());
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 1);
    QVERIFY2(output.contains(QStringLiteral("FAIL!  : TUnwatchedBoxProbe::AClickOpensABoxNobodyExpects() "
                                            "a modal box no test expected: \"%1\": \"unwatched box.\"")
                                 .arg(ApplicationTitle())),
             qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("PASS   : TUnwatchedBoxProbe::TheNextTestRuns()")), qPrintable(output));
  }
};

TOM3_TEST_MAIN(TBoxWatcherTest)

#include "BoxWatcherTest.moc"
