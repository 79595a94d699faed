// The command-line tool prints exactly the document's text, or the error.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class Rtf2TextTest : public QObject {
  Q_OBJECT

private slots:
  void PrintsTheTextAsUtf8WithCrLf();
  void ErrorsGoToStandardErrorWithStatus1_data();
  void ErrorsGoToStandardErrorWithStatus1();
};

namespace {

struct TRun {
  int Status = -1;
  QByteArray Out, Err;
};

// The argument goes to the tool as one list element without a shell, so spaces need no quoting. An
// empty cwd leaves the test's own directory in force.
TRun Run(const QString& argument, const QString& cwd = QString()) {
  QProcess process;
  if (!cwd.isEmpty()) process.setWorkingDirectory(cwd);
  process.start(QStringLiteral(TOM3_RTF2TEXT), {argument});
  process.waitForFinished(60000);
  return TRun{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace

void Rtf2TextTest::PrintsTheTextAsUtf8WithCrLf() {
  const TRun run = Run(QStringLiteral(TOM3_FIXTURES "/rtf/libreoffice_table.rtf"));
  QCOMPARE(run.Status, 0);
  QFile expected(QStringLiteral(TOM3_FIXTURES "/rtf/libreoffice_table.txt"));
  // Opened without the Text flag, so the CR LF pairs are compared byte for byte.
  QVERIFY(expected.open(QIODevice::ReadOnly));
  QCOMPARE(run.Out, expected.readAll());
  QVERIFY(run.Out.contains("\xd1\x81\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xbe\t"));  // "слово" then a tab
  QVERIFY(run.Out.contains("\r\n"));
  QVERIFY(run.Err.isEmpty());
}

void Rtf2TextTest::ErrorsGoToStandardErrorWithStatus1_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("reason");
  QTest::newRow("missing") << "CHAPTERS/none.rtf"
                           << "No such file or directory";
  QTest::newRow("folder") << "CHAPTERS"
                          << "Is a directory";
}

void Rtf2TextTest::ErrorsGoToStandardErrorWithStatus1() {
  QFETCH(QString, path);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  // The folder exists but holds no none.rtf, which gives one data row a missing file and the other
  // a directory.
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("CHAPTERS")));
  const TRun run = Run(path, dir.path());
  QCOMPARE(run.Status, 1);
  QVERIFY(run.Out.isEmpty());
  // The rows pass relative paths, yet the message names the absolute one. The canonical path is
  // used because the temporary directory may be reached through a symbolic link.
  QCOMPARE(QString::fromLocal8Bit(run.Err),
           QStringLiteral("Cannot open file \"%1/%2\". %3\n").arg(QDir(dir.path()).canonicalPath(), path, reason));
}

QTEST_GUILESS_MAIN(Rtf2TextTest)
#include "Rtf2TextTest.moc"
