// Opening files, plain text, the fall-back from rich text, code pages, and the
// files real word processors wrote.

#include "codepage/TCodePage.h"
#include "support/RtfSnippets.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A fixture that can't be opened ends the whole run through qFatal, so a lost file never passes
// for an empty expected text.
QByteArray ReadFixture(const QString& name) {
  QFile file(QStringLiteral(TOM3_FIXTURES "/rtf/") + name);
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
  return file.readAll();
}

// What the chapter's path names, when it is no regular file.
enum class TNode {
  ZeroDevice,      // a link to /dev/zero
  RandomDevice,    // a link to /dev/urandom
  Pipe,            // a named pipe that no one writes to
  PipeWithWriter,  // a named pipe that a writer is ready to fill
  LinkToPipe,      // a link to a named pipe
  Socket,          // a local socket bound to the path
};

}  // namespace

// The macro has to stand at global scope, outside the unnamed namespace. It lets TNode travel
// through QVariant, which the "node" test column relies on.
Q_DECLARE_METATYPE(TNode)

class ChapterLoaderTest : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void OpenErrors_data();
  void OpenErrors();
  void FolderIsAnOpenError();
  void NotARegularFileIsAnOpenError_data();
  void NotARegularFileIsAnOpenError();
  void UnreadableFileIsAnOpenError();
  void LoadsRichTextFromFile();
  void FileIsOpenedReadOnlyAndClosed();

  void PlainText_data();
  void PlainText();
  void DeepNestingIsReadFlat();
  void BytesThatAreNotRichTextAreReadAsPlainText();
  void DeepNestingInSkippedGroupIsNoError();

  void SingleBytePagesMatchTheSystemConverter_data();
  void SingleBytePagesMatchTheSystemConverter();
  void DoubleBytePages_data();
  void DoubleBytePages();

  void Fixtures_data();
  void Fixtures();

private:
  // Made anew in init and deleted in cleanup. While a test runs it is the current folder, so the
  // bare file names in the tests land in it.
  QTemporaryDir* FDir = nullptr;
  QString FOldCwd;
};

// Qt Test calls this before every test function and every data row, so files, pipes and links made
// by one row are gone for the next.
void ChapterLoaderTest::init() {
  FDir = new QTemporaryDir;
  QVERIFY(FDir->isValid());
  FOldCwd = QDir::currentPath();
  QVERIFY(QDir::setCurrent(FDir->path()));
}

void ChapterLoaderTest::cleanup() {
  // The old folder has to be current again before the delete, because QTemporaryDir removes its
  // folder when destroyed and the process would be left standing in a folder that no longer
  // exists.
  QDir::setCurrent(FOldCwd);
  delete FDir;
  FDir = nullptr;
}

void ChapterLoaderTest::OpenErrors_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("shownPath");
  QTest::newRow("relative") << "CHAPTERS/da.rtf"
                            << "CHAPTERS/da.rtf";
  // The message shows the absolute path with the dot segments resolved:
  // "./CHAPTERS/../CHAPTERS/tableI.rtf" is reported as the current folder followed by
  // "/CHAPTERS/tableI.rtf".
  QTest::newRow("dot segments") << "./CHAPTERS/../CHAPTERS/tableI.rtf"
                                << "CHAPTERS/tableI.rtf";
  QTest::newRow("missing folder") << "nowhere/x.rtf"
                                  << "nowhere/x.rtf";
}

void ChapterLoaderTest::OpenErrors() {
  QFETCH(QString, path);
  QFETCH(QString, shownPath);
  // The folder exists but stays empty, so the first two rows fail on the file itself and only
  // "nowhere/x.rtf" fails on its folder. All three give the same system text.
  QDir().mkdir(QStringLiteral("CHAPTERS"));
  try {
    LoadRichTextFile(path);
    // QFAIL leaves the test function here, so a load that wrongly succeeds is reported and doesn't
    // run on into the code below.
    QFAIL("no error");
  } catch (const ELoadError& error) {
    QCOMPARE(error.Kind, TLoadErrorKind::Open);
    const QString expected =
        QStringLiteral("Cannot open file \"%1/%2\". No such file or directory").arg(QDir::currentPath(), shownPath);
    QCOMPARE(error.Message, expected);
  }
}

void ChapterLoaderTest::NotARegularFileIsAnOpenError_data() {
  QTest::addColumn<TNode>("node");
  // A device would be read until the size limit or never end.
  QTest::newRow("link to /dev/zero") << TNode::ZeroDevice;
  QTest::newRow("link to /dev/urandom") << TNode::RandomDevice;
  // A pipe would be read for as long as its writer pleases; opened with no
  // writer, it would hold the open until one comes.
  QTest::newRow("pipe, no writer") << TNode::Pipe;
  QTest::newRow("pipe, a writer waiting") << TNode::PipeWithWriter;
  QTest::newRow("link to a pipe") << TNode::LinkToPipe;
  QTest::newRow("socket") << TNode::Socket;
}

// Puts one kind of node at the path, loads it, and holds back the checks on the result until the
// writer thread is joined and the socket closed. A check that returned earlier would destroy a
// joinable std::thread, which ends the process.
void ChapterLoaderTest::NotARegularFileIsAnOpenError() {
  QFETCH(TNode, node);
  // Kept short and relative because it is also copied into sun_path, a small fixed array that a
  // long temporary path could overflow.
  const char* const path = "tableI.rtf";
  int sock = -1;
  switch (node) {
  case TNode::ZeroDevice: QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QString::fromLatin1(path))); break;
  case TNode::RandomDevice: QVERIFY(QFile::link(QStringLiteral("/dev/urandom"), QString::fromLatin1(path))); break;
  case TNode::Pipe:
  // Both rows make the same pipe. What sets them apart is the thread started further down.
  case TNode::PipeWithWriter: QVERIFY(::mkfifo(path, 0600) == 0); break;
  case TNode::LinkToPipe:
    QVERIFY(::mkfifo("pipe", 0600) == 0);
    // The target is relative, so the link resolves against its own folder, which is the current
    // one.
    QVERIFY(QFile::link(QStringLiteral("pipe"), QString::fromLatin1(path)));
    break;
  case TNode::Socket: {
    sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path);
    // Binding is what creates the socket's node in the file system. Nothing listens on it, as the
    // loader only has to meet the node at that path.
    QVERIFY(sock >= 0 && ::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
    break;
  }
  }
  // A writer that keeps trying to open the pipe finds a reader only if the
  // loader opens it; it then gives it a chapter.
  std::atomic<bool> stop = false;
  // Set by the writer thread and read here after the join. In the rows without a writer it simply
  // stays false.
  std::atomic<bool> foundReader = false;
  std::thread writer;
  if (node == TNode::PipeWithWriter) {
    // If a reader closed the pipe between the open and the write, SIGPIPE would kill the test
    // program. Ignored, the write fails instead and the loop tries again.
    std::signal(SIGPIPE, SIG_IGN);
    writer = std::thread([&] {
      while (!stop) {
        // With O_NONBLOCK, opening for writing fails at once while the pipe has no reader. A
        // blocking open would wait for one, never look at stop, and hang the join.
        const int fd = ::open(path, O_WRONLY | O_NONBLOCK);
        if (fd < 0) continue;
        foundReader = true;
        // "{\rtf1 x}" is 9 bytes, so 9 means the complete chapter went into the pipe.
        const bool written = ::write(fd, "{\\rtf1 x}", 9) == 9;
        ::close(fd);
        if (written) break;
      }
    });
    // Trying before the loader starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Stays empty if the load throws nothing, and then the comparison at the end fails just as it
  // does for an error of another kind.
  QString message;
  try {
    LoadRichTextFile(QString::fromLatin1(path));
  } catch (const ELoadError& error) {
    message = error.Kind == TLoadErrorKind::Open ? error.Message : QStringLiteral("a stream error");
  }
  // Must come before the join, since a writer that found no reader ends its loop only on this
  // flag.
  stop = true;
  if (writer.joinable()) writer.join();
  if (sock >= 0) ::close(sock);
  QCOMPARE(message, QStringLiteral("Cannot open file \"%1/tableI.rtf\". Not a regular file").arg(QDir::currentPath()));
  // The right message alone would not show that the pipe was left unopened. A loader that opened
  // it first and looked at its type afterwards would let the writer in and set this flag.
  QVERIFY(!foundReader);
}

void ChapterLoaderTest::FolderIsAnOpenError() {
  // The last segment is made as a folder too, so "da.rtf" exists but is a directory. It gets its
  // own wording, not "Not a regular file".
  QDir().mkpath(QStringLiteral("CHAPTERS/da.rtf"));
  try {
    LoadRichTextFile(QStringLiteral("CHAPTERS/da.rtf"));
    QFAIL("no error");
  } catch (const ELoadError& error) {
    QCOMPARE(error.Kind, TLoadErrorKind::Open);
    QCOMPARE(error.Message,
             QStringLiteral("Cannot open file \"%1/CHAPTERS/da.rtf\". Is a directory").arg(QDir::currentPath()));
  }
}

void ChapterLoaderTest::UnreadableFileIsAnOpenError() {
  if (geteuid() == 0) QSKIP("root reads every file");
  QFile file(QStringLiteral("locked.rtf"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("{\\rtf1 x}");
  file.close();
  // The mode is cleared only after the content is written and the file closed, so the failure is
  // about permission and not about a missing or empty file.
  QVERIFY(::chmod("locked.rtf", 0) == 0);
  try {
    LoadRichTextFile(QStringLiteral("locked.rtf"));
    QFAIL("no error");
  } catch (const ELoadError& error) {
    QCOMPARE(error.Kind, TLoadErrorKind::Open);
    QVERIFY(error.Message.endsWith(QStringLiteral("\". Permission denied")));
  }
}

void ChapterLoaderTest::LoadsRichTextFromFile() {
  QFile file(QStringLiteral("a.rtf"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  // In code page 1251 the bytes CF F0 E8 are "При" and E2 E5 F2 are "вет". The \par between them
  // becomes CR LF, and the space after it only ends the control word.
  file.write("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\par \\'e2\\'e5\\'f2}");
  file.close();
  QCOMPARE(LoadRichTextFile(QStringLiteral("a.rtf")).Text(), QString::fromUtf8("При\r\nвет"));
  QCOMPARE(LoadRichTextFile(QDir::currentPath() + QStringLiteral("/a.rtf")).Text(), QString::fromUtf8("При\r\nвет"));
  // A link to a regular file is that file.
  QVERIFY(QFile::link(QStringLiteral("a.rtf"), QStringLiteral("link.rtf")));
  QCOMPARE(LoadRichTextFile(QStringLiteral("link.rtf")).Text(), QString::fromUtf8("При\r\nвет"));
}

void ChapterLoaderTest::FileIsOpenedReadOnlyAndClosed() {
  QFile file(QStringLiteral("ro.rtf"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("{\\rtf1 x}");
  file.close();
  // Without write permission, a loader that asked for read and write access would be refused
  // (unless run as root).
  QVERIFY(::chmod("ro.rtf", 0444) == 0);
  const QDir fds(QStringLiteral("/proc/self/fd"));
  // /proc/self/fd has one entry per open descriptor. Listing it opens a descriptor as well, but
  // that happens in both counts and cancels out. QDir::System keeps entries that point to pipes or
  // sockets in the list.
  const qsizetype before = fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
  // Twenty loads make a leak plain: one descriptor left open per load would raise the count by 20.
  for (int i = 0; i < 20; ++i) QCOMPARE(LoadRichTextFile(QStringLiteral("ro.rtf")).Text(), QStringLiteral("x"));
  QCOMPARE(fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), before);
}

void ChapterLoaderTest::PlainText_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << QByteArray() << "";
  QTest::newRow("1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2") << QString::fromUtf8("Привет");
  // 0x88 is the euro sign and 0xB9 the numero sign. 0x98 has no character in code page 1251 and
  // comes through as U+0098 instead of being dropped or replaced.
  QTest::newRow("1251 specials") << QByteArray("\x88\xb9\x98") << QString::fromUtf16(u"\u20AC\u2116\u0098");
  QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\r\nb";
  QTest::newRow("LF") << QByteArray("a\nb") << "a\r\nb";
  QTest::newRow("CR") << QByteArray("a\rb") << "a\r\nb";
  // CR LF counts as one break and the LF after it as another, then each lone CR as one more: four
  // breaks, two of the five lines being empty.
  QTest::newRow("mixed") << QByteArray("a\r\n\nb\r\rc") << "a\r\n\r\nb\r\n\r\nc";
  QTest::newRow("final line break") << QByteArray("a\n") << "a\r\n";
  QTest::newRow("tabs kept") << QByteArray("a\tb") << "a\tb";
  // The UTF-8 byte order mark overrides code page 1251 and doesn't appear in the text.
  QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8\nx")
                                   << QString::fromUtf8("При\r\nx");
  QTest::newRow("rtf not at start") << QByteArray("x{\\rtf1 a}") << "x{\\rtf1 a}";
  QTest::newRow("rtf in capitals is not rtf") << QByteArray("{\\RTF1 a}") << "{\\RTF1 a}";
  QTest::newRow("braces and backslashes kept") << QByteArray("{\\b a}") << "{\\b a}";
}

void ChapterLoaderTest::PlainText() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QCOMPARE(TextOf(bytes), text);
  // The builder's shape: one block per line.
  const TRichDocument doc = ParseRichText(bytes);
  // The "mixed" row has 4 breaks and so 5 blocks. Empty input still has one block, and "a\n" has
  // two, the second one empty.
  QCOMPARE(doc.Blocks().size(), static_cast<std::size_t>(text.count(QStringLiteral("\r\n")) + 1));
}

void ChapterLoaderTest::DeepNestingIsReadFlat() {
  // A damaged stretch of groups past the depth limit is read flat: the rest of
  // the chapter still reads as rich text, formats and destinations included.
  const QByteArray deep = QByteArray(5000, '{') + "middle" + QByteArray(5000, '}');
  QCOMPARE(TextOf("{\\rtf1\\ansi start " + deep + " end}"), QStringLiteral("start middle end"));
  const TRichDocument doc = ParseRichText(Rtf("a " + deep + "{\\*\\x hidden}{\\b b}{\\info c}\\par d"));
  // The \* group and \info add no text even after the deep stretch, which shows that destinations
  // are still recognised once the nesting has closed again.
  QCOMPARE(doc.Text(), QStringLiteral("a middleb\r\nd"));
  // Goes from a text position to its run, and from the run's format index to the format.
  const auto boldAt = [&](std::uint32_t pos) { return doc.CharFormats()[doc.Runs()[doc.RunAt(pos)].Format].Bold; };
  // In "a middleb\r\nd" position 8 is the "b", 2 the "m" of "middle" and 11 the "d" after the
  // break, so bold covers its own group and nothing around it.
  QVERIFY(boldAt(8) && !boldAt(2) && !boldAt(11));
  // Past the limit a destination's group is skipped whole.
  QCOMPARE(TextOf(Rtf(deep.left(4500) + "x{\\fonttbl{\\f0 F;}}y{\\fldrslt z}" + deep.right(4500) + " end")),
           QStringLiteral("xyz end"));
}

// "{\rtfx" is no \rtf: the reader refuses the file, and the same bytes are
// read as plain text in code page 1251, braces and backslashes kept.
void ChapterLoaderTest::BytesThatAreNotRichTextAreReadAsPlainText() {
  const QByteArray bytes = ReadFixture(QStringLiteral("not_rich_text.rtf"));
  const TRichDocument doc = LoadRichTextFile(QStringLiteral(TOM3_FIXTURES "/rtf/not_rich_text.rtf"));
  QStringDecoder cp1251("windows-1251");
  // The decoder leaves line breaks alone while the loader turns each into CR LF, so the two agree
  // only as long as the fixture is stored with CR LF.
  QCOMPARE(doc.Text(), QString(cp1251(bytes)));
  QVERIFY(doc.Text().contains(QStringLiteral("{\\b not bold}")));
  QCOMPARE(doc.Blocks().size(), std::size_t(4));
  // A single format shows that "\b" was kept as text and switched nothing to bold.
  QCOMPARE(doc.CharFormats().size(), std::size_t(1));
}

void ChapterLoaderTest::DeepNestingInSkippedGroupIsNoError() {
  // 100000 nested groups inside an ignorable destination have to be passed over with their braces
  // matched, or the "b" after them would be lost or read at the wrong depth.
  const QByteArray rtf = "{\\rtf1 a{\\*\\x" + QByteArray(100000, '{') + QByteArray(100000, '}') + "}b}";
  QCOMPARE(TextOf(rtf), QStringLiteral("ab"));
}

void ChapterLoaderTest::SingleBytePagesMatchTheSystemConverter_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QByteArray>("name");
  QTest::newRow("1251") << 1251 << QByteArray("windows-1251");
  QTest::newRow("1252") << 1252 << QByteArray("windows-1252");
  QTest::newRow("1250") << 1250 << QByteArray("windows-1250");
  QTest::newRow("866") << 866 << QByteArray("ibm-866");
  QTest::newRow("10007") << 10007 << QByteArray("x-mac-cyrillic");
}

void ChapterLoaderTest::SingleBytePagesMatchTheSystemConverter() {
  QFETCH(int, page);
  QFETCH(QByteArray, name);
  QStringDecoder decoder(name.constData());
  // Which converters exist depends on how Qt was built, so a missing one skips the row and doesn't
  // fail it.
  if (!decoder.isValid()) QSKIP("Qt has no converter for this page here");
  const TCodePage& table = TCodePage::ForNumber(page);
  // The lower half is ASCII in every page, as Windows reads it.
  for (int b = 0x80; b < 0x100; ++b) {
    const char byte = static_cast<char>(b);
    // One byte at a time is enough because no character in these pages needs a second byte.
    const QString expected = decoder.decode(QByteArrayView(&byte, 1));
    if (expected.size() != 1 || expected[0] == QChar(0xFFFD)) continue;  // undefined in this page
    QCOMPARE(QChar(table.Byte(static_cast<unsigned char>(b))), expected[0]);
  }
}

void ChapterLoaderTest::DoubleBytePages_data() {
  QTest::addColumn<QByteArray>("rtf");
  QTest::addColumn<QString>("text");
  QTest::newRow("932 hex pair") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}")
                                << QString::fromUtf8("日本");
  // The bytes 96 7B are one character in page 932, and 7B is also "{". The escaped brace after
  // \'96 therefore completes the pair and isn't shown as a brace.
  QTest::newRow("932 trail as text") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'96\\{}") << QString::fromUtf8("本");
  // B1 is a complete character in page 932, so it must not wait for a second byte.
  QTest::newRow("932 half-width katakana") << QByteArray("{\\rtf1\\ansi\\ansicpg932 \\'b1}") << QString::fromUtf8("ｱ");
  // The page comes from the font here: \fcharset128 makes the text in \f0 page 932, and switching
  // to \f1 leaves it again before the "x".
  QTest::newRow("932 by charset") << QByteArray(
                                         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 M;}{\\f1 A;}}\\f0\\'93\\'fa\\f1 x}")
                                  << QString::fromUtf8("日x");
  QTest::newRow("936") << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4}") << QString::fromUtf8("中文");
  QTest::newRow("949") << QByteArray("{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1}") << QString::fromUtf8("한");
  QTest::newRow("950") << QByteArray("{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}") << QString::fromUtf8("中");
  // The closing brace ends the wait for a second byte. The "b" behind it must not be taken as the
  // other half of 93.
  QTest::newRow("lone lead byte dropped at brace") << QByteArray("{\\rtf1\\ansi\\ansicpg932 a{\\'93}b}") << "ab";
}

void ChapterLoaderTest::DoubleBytePages() {
  QFETCH(QByteArray, rtf);
  QFETCH(QString, text);
  // This one converter stands for all the double-byte pages: without it the rows for 936, 949 and
  // 950 are skipped too.
  if (!QStringDecoder("windows-31j").isValid()) QSKIP("Qt has no double-byte converters here");
  QCOMPARE(TextOf(rtf), text);
}

// The rows come from the folder, so a new .rtf file is tested as soon as it is there. It needs a
// .txt file of the same name, or ReadFixture stops the run.
void ChapterLoaderTest::Fixtures_data() {
  QTest::addColumn<QString>("name");
  const QDir dir(QStringLiteral(TOM3_FIXTURES "/rtf"));
  const QStringList files = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
  QVERIFY(!files.isEmpty());
  // Cuts off ".rtf", so that "a.rtf" gives the name "a", from which both file names are built.
  for (const QString& file : files) QTest::newRow(qPrintable(file)) << file.chopped(4);
}

void ChapterLoaderTest::Fixtures() {
  QFETCH(QString, name);
  const QString expected = QString::fromUtf8(ReadFixture(name + ".txt"));
  // The comparison is exact, line breaks included, so the .txt file has to be UTF-8 with the same
  // CR LF breaks that Text() returns.
  QCOMPARE(LoadRichTextFile(QStringLiteral(TOM3_FIXTURES "/rtf/") + name + ".rtf").Text(), expected);
}

QTEST_APPLESS_MAIN(ChapterLoaderTest)
#include "ChapterLoaderTest.moc"
