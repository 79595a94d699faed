// Times one search over a chapter's text against a plain memmem scan of the same
// text for the same key, in the same run, and the click on "ИСКАТЬ" in the real
// window up to the painted, scrolled-to match.
//
//   tom3_search_bench CHAPTER.rtf [QUERY]    (QUERY: a word that begins a line)
//   tom3_search_bench --rows N               (a table built in memory instead)
//
// TOM3_BENCH_QUERY and TOM3_BENCH_MISSING (set by bench/run) name a query found near
// the end and one found nowhere. Reports one table row per figure (BenchReport.h).

#include "BenchReport.h"
#include "content/ChapterCatalogue.h"
#include "controls/TApplication.h"
#include "file/TChapterLoader.h"
#include "form/ApplicationTitle.h"
#include "form/LineSearch.h"
#include "form/Unit1.h"
#include "richtext/TRichView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

namespace {

constexpr int kRepeats = 15;
constexpr int kClickRepeats = 10;

double MedianMs(int repeats, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    QElapsedTimer timer;
    timer.start();
    work();
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The baseline: glibc's memmem over the text's bytes for the key's bytes, which
// knows nothing of lines; a match at an odd byte offset is skipped.
qsizetype MemmemFind(QStringView text, QStringView key) {
  const char* begin = reinterpret_cast<const char*>(text.data());
  const std::size_t size = static_cast<std::size_t>(text.size()) * sizeof(QChar);
  const std::size_t keySize = static_cast<std::size_t>(key.size()) * sizeof(QChar);
  std::size_t from = 0;
  while (from + keySize <= size) {
    const void* hit = ::memmem(begin + from, size - from, key.data(), keySize);
    if (!hit) return -1;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - begin);
    if (at % sizeof(QChar) == 0) return static_cast<qsizetype>(at / sizeof(QChar));
    from = at + 1;
  }
  return -1;
}

QString TableText(int rows) {
  QString text;
  text.reserve(rows * 40);
  text += QStringLiteral("Частотный словарь");
  for (int i = 0; i < rows; ++i) {
    text += QStringLiteral("\r\nслово%1\t%2\t%3").arg(i).arg(rows - i).arg(i % 1000 / 10.0);
  }
  return text;
}

// The first cell of a line near the end that no earlier line begins with.
QString QueryNearTheEnd(const QString& text) {
  qsizetype end = text.size();
  for (int tries = 0; tries < 1000 && end > 0; ++tries) {
    const qsizetype start = text.lastIndexOf(QChar(u'\n'), end - 1) + 1;
    const QString line = text.mid(start, end - start).chopped(end < text.size() ? 1 : 0);
    const QString cell = line.section(QChar(u'\t'), 0, 0);
    if (!cell.isEmpty() && FindLineStart(text, cell) == start) return cell;
    end = start - 1;
  }
  return text.left(8);
}

volatile qsizetype gSink = 0;

void BenchSearch(const QString& text, const QString& query, const char* label) {
  const QString key = QChar(u'\n') + query;
  qsizetype ours = -1;
  qsizetype base = -1;
  const double oursMs = MedianMs(kRepeats, [&] { gSink = ours = FindLineStart(text, query); });
  const double baseMs = MedianMs(kRepeats, [&] { gSink = base = MemmemFind(text, key); });
  if ((ours < 0) != (base < 0) || (ours >= 0 && ours != base + 1 && ours != 0)) {
    std::fprintf(stderr, "search and baseline disagree: %lld against %lld\n", static_cast<long long>(ours),
                 static_cast<long long>(base));
  }
  char name[128];
  std::snprintf(name, sizeof name, "search, %s", label);
  PrintFigure(name, oursMs, "ms");
  std::snprintf(name, sizeof name, "memmem baseline, %s", label);
  PrintFigure(name, baseMs, "ms");
  std::snprintf(name, sizeof name, "search / memmem, %s", label);
  PrintFigure(name, oursMs / std::max(baseMs, 1e-6), "x");
}

// The whole click in the real window: handler, selection, scrolling and the
// repaint of the view, with the chapter open as a reader opens it.
void BenchClick(const QString& chapterFile, const QString& query) {
  QTemporaryDir volume;
  QDir(volume.path()).mkpath(QStringLiteral("CHAPTERS"));
  QFile priming(volume.filePath(QStringLiteral("CHAPTERS/da.rtf")));
  if (!priming.open(QIODevice::WriteOnly)) return;
  priming.write("{\\rtf1 }");
  priming.close();
  const TChapterEntry& entry = ChapterCatalogue()[kChapterCount - 1];
  const QString target = volume.filePath(entry.FileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!QFile::link(QFileInfo(chapterFile).absoluteFilePath(), target)) return;
  const QString oldCurrent = QDir::currentPath();
  QDir::setCurrent(volume.path());

  Application->CreateForm(Form1);
  Form1->ShowInitially();
  QApplication::processEvents();
  Form1->Button1->Click();
  auto* tree = static_cast<QTreeWidget*>(Form1->TreeView1->Widget());
  tree->setCurrentItem(tree->topLevelItem(0)->child(kChapterCount - 1));
  QElapsedTimer open;
  open.start();
  Application->Guard([] { Form1->TreeView1Click(Form1->TreeView1); });
  QApplication::processEvents();
  PrintFigure("opening the chapter", static_cast<double>(open.nsecsElapsed()) / 1e6, "ms");

  QWidget* viewport = Form1->RichEdit1->View()->viewport();
  const double clickMs = MedianMs(kClickRepeats, [&] {
    Form1->Edit2->SetText(query);
    Form1->Button4->Click();
    viewport->repaint();
  });
  if (Form1->RichEdit1->SelLength() != query.size()) std::fprintf(stderr, "the click found no match\n");
  PrintFigure("click to painted match", clickMs, "ms");
  PrintFigure("click to painted match / frame (16.7 ms)", clickMs / (1000.0 / 60.0), "x");
  QDir::setCurrent(oldCurrent);
}

}  // namespace

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  Application->Initialize();
  Application->SetTitle(ApplicationTitle());
  const QStringList args = QApplication::arguments().mid(1);
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: tom3_search_bench CHAPTER.rtf [QUERY] | --rows N\n");
    return 2;
  }

  QString text;
  QString chapterFile;
  QString found = qEnvironmentVariable("TOM3_BENCH_QUERY");
  const QString missing = qEnvironmentVariableIsSet("TOM3_BENCH_MISSING") ? qEnvironmentVariable("TOM3_BENCH_MISSING")
                                                                          : QStringLiteral("zzzqqq");
  if (args[0] == QLatin1String("--rows") && args.size() > 1) {
    const int rows = args[1].toInt();
    text = TableText(rows);
    found = QStringLiteral("слово%1\t").arg(rows - 1);
  } else {
    chapterFile = args[0];
    if (args.size() > 1) found = args[1];
    try {
      text = LoadRichTextFile(chapterFile).Text();
    } catch (const ELoadError& error) {
      std::fprintf(stderr, "%s\n", qPrintable(error.Message));
      return 1;
    }
  }
  if (found.isEmpty() || FindLineStart(text, found) < 0) found = QueryNearTheEnd(text);
  PrintFigure("chapter text", static_cast<double>(text.size()) / 1e6, "M chars");
  PrintFigure("lines", static_cast<double>(text.count(QChar(u'\n')) + 1), "");
  BenchSearch(text, missing, "missing query");
  PrintFigure("match at", 100.0 * static_cast<double>(FindLineStart(text, found)) / static_cast<double>(text.size()),
              "% of the text");
  BenchSearch(text, found, "match near the end");
  if (!chapterFile.isEmpty()) BenchClick(chapterFile, found);
  return 0;
}
