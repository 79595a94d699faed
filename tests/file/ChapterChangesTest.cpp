// A chapter that another program cuts short or copies over while the reader
// reads it: the reader, in the window's process or as rtf2text, never dies of
// it, and gives the chapter as it was, the file as it was found, or the error.

#include "file/TChapterLoader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

enum class TChange {
  CutToHalf,  // another program truncates it to half its size
  CopyOver,   // a copy of another chapter of the same size is written over it, as cp does
};

struct TChapter {
  QByteArray Rtf;
  QString Text;
};

// Enough rows that reading takes a while, and a file cut anywhere is still rich text.
constexpr int kRows = 250000;
// How many times each change is made, each time a little later into the read.
constexpr int kTimes = 30;
constexpr char kChangedMessage[] = "\". The file changed while it was read";

TChapter Chapter(const char* word) {
  TChapter chapter{"{\\rtf1\\ansi ", QString()};
  for (int i = 0; i < kRows; ++i) {
    const QByteArray row = word + QByteArray(" ") + QByteArray::number(i);
    chapter.Rtf += row + "\\par\n";
    chapter.Text += QString::fromLatin1(row) + QStringLiteral("\r\n");
  }
  chapter.Rtf += "end}";
  chapter.Text += QStringLiteral("end");
  return chapter;
}

bool WriteAll(int fd, QByteArrayView bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

void Replace(const char* path, QByteArrayView bytes) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || !WriteAll(fd, bytes)) qFatal("cannot write %s", path);
  ::close(fd);
}

// The change, made in place on the file the reader has open.
void Change(const char* path, TChange change, const TChapter& before, const TChapter& other) {
  const int fd = ::open(path, O_WRONLY);
  if (fd < 0) qFatal("cannot open %s", path);
  if (change == TChange::CutToHalf) {
    if (::ftruncate(fd, before.Rtf.size() / 2) != 0) qFatal("cannot truncate");
  } else {
    if (::ftruncate(fd, 0) != 0) qFatal("cannot truncate");
    // In the pieces cp writes.
    for (qsizetype at = 0; at < other.Rtf.size(); at += 131072)
      if (!WriteAll(fd, QByteArrayView(other.Rtf).sliced(at, std::min<qsizetype>(131072, other.Rtf.size() - at))))
        qFatal("cannot write");
  }
  ::close(fd);
}

// Each change made kTimes while read runs once more, the delays spread over
// one undisturbed read of readNs, closer together near its start, where the
// bytes are copied.
void EachTimeChanged(TChange change, const TChapter& before, const TChapter& other, qint64 readNs,
                     const std::function<void()>& read) {
  for (int i = 0; i < kTimes; ++i) {
    Replace("chapter.rtf", before.Rtf);
    const auto delay = std::chrono::nanoseconds(readNs * i * i / (kTimes * kTimes));
    std::thread changer([&] {
      std::this_thread::sleep_for(delay);
      Change("chapter.rtf", change, before, other);
    });
    read();
    changer.join();
  }
}

// What a read may give: the chapter as it was; the file as the change left it
// (half of it, or the other chapter up to where the copy had got); never a
// mixture of the two.
bool IsATextRead(const QString& text, TChange change, const TChapter& before, const TChapter& other,
                 const QString& half) {
  if (text == before.Text) return true;
  return change == TChange::CutToHalf ? text == half : other.Text.startsWith(text);
}

}  // namespace

Q_DECLARE_METATYPE(TChange)

class ChapterChangesTest : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void LoaderGivesATextReadOrTheError_data() { Changes(); }
  void LoaderGivesATextReadOrTheError();
  void Rtf2TextGivesATextReadOrTheError_data() { Changes(); }
  void Rtf2TextGivesATextReadOrTheError();

private:
  static void Changes() {
    QTest::addColumn<TChange>("change");
    QTest::newRow("cut to half") << TChange::CutToHalf;
    QTest::newRow("copied over") << TChange::CopyOver;
  }

  QTemporaryDir* FDir = nullptr;
  QString FOldCwd;
  TChapter FBefore = Chapter("row");
  TChapter FOther = Chapter("new");
  QString FHalf = ParseRichText(QByteArrayView(FBefore.Rtf).first(FBefore.Rtf.size() / 2)).Text();
};

void ChapterChangesTest::init() {
  FDir = new QTemporaryDir;
  QVERIFY(FDir->isValid());
  FOldCwd = QDir::currentPath();
  QVERIFY(QDir::setCurrent(FDir->path()));
}

void ChapterChangesTest::cleanup() {
  QDir::setCurrent(FOldCwd);
  delete FDir;
  FDir = nullptr;
}

void ChapterChangesTest::LoaderGivesATextReadOrTheError() {
  QFETCH(TChange, change);
  const QString path = QStringLiteral("chapter.rtf");
  Replace("chapter.rtf", FBefore.Rtf);
  QElapsedTimer timer;
  timer.start();
  QCOMPARE(LoadRichTextFile(path).Text(), FBefore.Text);
  const qint64 readNs = timer.nsecsElapsed();
  int wrong = 0;
  EachTimeChanged(change, FBefore, FOther, readNs, [&] {
    try {
      wrong += !IsATextRead(LoadRichTextFile(path).Text(), change, FBefore, FOther, FHalf);
    } catch (const ELoadError& error) {
      wrong += error.Kind != TLoadErrorKind::Open || !error.Message.endsWith(QLatin1String(kChangedMessage));
    }
  });
  QCOMPARE(wrong, 0);
}

void ChapterChangesTest::Rtf2TextGivesATextReadOrTheError() {
  QFETCH(TChange, change);
  const auto run = [](QProcess& process) {
    process.start(QStringLiteral(TOM3_RTF2TEXT), {QStringLiteral("chapter.rtf")});
    return process.waitForFinished(60000);
  };
  Replace("chapter.rtf", FBefore.Rtf);
  QElapsedTimer timer;
  timer.start();
  {
    QProcess process;
    QVERIFY(run(process));
    QCOMPARE(process.readAllStandardOutput(), FBefore.Text.toUtf8());
  }
  const qint64 readNs = timer.nsecsElapsed();
  int crashed = 0;
  int wrong = 0;
  EachTimeChanged(change, FBefore, FOther, readNs, [&] {
    QProcess process;
    if (!run(process) || process.exitStatus() != QProcess::NormalExit) {
      ++crashed;
      return;
    }
    if (process.exitCode() == 0) {
      wrong += !IsATextRead(QString::fromUtf8(process.readAllStandardOutput()), change, FBefore, FOther, FHalf);
    } else {
      wrong += process.exitCode() != 1 || !process.readAllStandardError().trimmed().endsWith(kChangedMessage);
    }
  });
  QCOMPARE(crashed, 0);
  QCOMPARE(wrong, 0);
}

QTEST_APPLESS_MAIN(ChapterChangesTest)
#include "ChapterChangesTest.moc"
