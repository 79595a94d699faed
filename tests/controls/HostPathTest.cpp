/*
 * Checks how HostPath() turns a path with backslashes into an absolute path of the host. Each test
 * runs inside a fresh temporary folder made the working directory by init(), and cleanup() goes
 * back to the old one. The cases create real files in various spellings, so they need a file
 * system that tells upper from lower case.
 */
#include "controls/HostPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Volume paths resolved under the working directory, as written or else ignoring case.
class THostPathTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init();
  void cleanup();
  void Resolves_data();
  void Resolves();
  void FollowsTheWorkingDirectoryNotTheExecutable();

private:
  std::unique_ptr<QTemporaryDir> FRoot;
  QString FOldCurrent;
};

namespace {

// Creates an empty file together with its missing parent folders. Only the name matters to the
// tests, so nothing is written.
void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

void THostPathTest::init() {
  FRoot = std::make_unique<QTemporaryDir>();
  QVERIFY(FRoot->isValid());
  // Remembered before the change, as cleanup() has no other way to find the old folder.
  FOldCurrent = QDir::currentPath();
  QVERIFY(QDir::setCurrent(FRoot->path()));
}

void THostPathTest::cleanup() {
  // Leaves the temporary folder before it is removed, so that the process is not left in a folder
  // that no longer exists.
  QDir::setCurrent(FOldCurrent);
  FRoot.reset();
}

void THostPathTest::Resolves_data() {
  QTest::addColumn<QStringList>("present");  // files in the working directory
  QTest::addColumn<QString>("volumePath");
  QTest::addColumn<QString>("opened");  // relative to the working directory
  QTest::newRow("as written") << QStringList{"CHAPTERS/tableI.rtf"} << "CHAPTERS\\tableI.rtf"
                              << "CHAPTERS/tableI.rtf";
  QTest::newRow("folder in lower case") << QStringList{"chapters/tableI.rtf"} << "CHAPTERS\\tableI.rtf"
                                        << "chapters/tableI.rtf";
  QTest::newRow("both in other case") << QStringList{"chapters/TABLEI.RTF"} << "CHAPTERS\\tableI.rtf"
                                      << "chapters/TABLEI.RTF";
  QTest::newRow("file in upper case") << QStringList{"CHAPTERS/DA.RTF"} << "CHAPTERS\\da.rtf"
                                      << "CHAPTERS/DA.RTF";
  // TABLEI.RTF comes first by name, yet the exact spelling is taken ahead of any other.
  QTest::newRow("exact file wins") << QStringList{"CHAPTERS/TABLEI.RTF", "CHAPTERS/tableI.rtf", "CHAPTERS/tablei.rtf"}
                                   << "CHAPTERS\\tableI.rtf"
                                   << "CHAPTERS/tableI.rtf";
  QTest::newRow("exact folder wins") << QStringList{"chapters/tableI.rtf", "CHAPTERS/tableI.rtf"}
                                     << "CHAPTERS\\tableI.rtf"
                                     << "CHAPTERS/tableI.rtf";
  // The folder is settled before the file: CHAPTERS matches exactly and is kept, although the
  // other folder holds a file with the exact name.
  QTest::newRow("exact folder, file in other case")
      << QStringList{"chapters/tableI.rtf", "CHAPTERS/TableI.rtf"} << "CHAPTERS\\tableI.rtf"
      << "CHAPTERS/TableI.rtf";
  // Neither folder is spelled CHAPTERS, so the order of names decides: capital C, U+0043, precedes
  // small c, U+0063, and Chapters wins.
  QTest::newRow("of two spellings the first by name")
      << QStringList{"chapters/x.rtf", "Chapters/x.rtf"} << "CHAPTERS\\x.rtf"
      << "Chapters/x.rtf";
  QTest::newRow("missing file stays as written") << QStringList{"CHAPTERS/other.rtf"} << "CHAPTERS\\da.rtf"
                                                 << "CHAPTERS/da.rtf";
  QTest::newRow("missing folder stays as written") << QStringList{} << "CHAPTERS\\da.rtf"
                                                   << "CHAPTERS/da.rtf";
  // A match covers the whole name, so neither da.rtf.bak nor CHAPTERS2 stands in for the missing
  // file, and the path comes back as written.
  QTest::newRow("a longer name is no match")
      << QStringList{"CHAPTERS/da.rtf.bak", "CHAPTERS2/da.rtf"} << "CHAPTERS\\da.rtf"
      << "CHAPTERS/da.rtf";
  QTest::newRow("Cyrillic names ignore case too") << QStringList{"ГЛАВЫ/файл.rtf"} << "главы\\ФАЙЛ.rtf"
                                                  << "ГЛАВЫ/файл.rtf";
}

void THostPathTest::Resolves() {
  QFETCH(QStringList, present);
  QFETCH(QString, volumePath);
  QFETCH(QString, opened);
  for (const QString& file : present) Touch(FRoot->filePath(file));
  const QString path = HostPath(volumePath);
  // Built from currentPath() and not from FRoot, because the two spellings can differ when the
  // temporary folder is reached through a symbolic link.
  QCOMPARE(path, QDir::toNativeSeparators(QDir::currentPath() + QLatin1Char('/') + opened));
  QVERIFY(!path.contains(QLatin1Char('\\')));
}

void THostPathTest::FollowsTheWorkingDirectoryNotTheExecutable() {
  Touch(FRoot->filePath("a/CHAPTERS/da.rtf"));
  Touch(FRoot->filePath("b/chapters/DA.rtf"));
  QVERIFY(QDir::setCurrent(FRoot->filePath("a")));
  QCOMPARE(HostPath("CHAPTERS\\da.rtf"), QDir::currentPath() + "/CHAPTERS/da.rtf");
  QVERIFY(QDir::setCurrent(FRoot->filePath("b")));
  // The same argument as three lines up gives another file after the change of folder, so an
  // answer must not be remembered from one call to the next.
  QCOMPARE(HostPath("CHAPTERS\\da.rtf"), QDir::currentPath() + "/chapters/DA.rtf");
  QVERIFY(!HostPath("CHAPTERS\\da.rtf").startsWith(QCoreApplication::applicationDirPath() + '/'));
}

QTEST_GUILESS_MAIN(THostPathTest)
#include "HostPathTest.moc"
