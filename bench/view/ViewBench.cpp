// Times the view on one chapter: reading alone, reading to the first painted
// frame, jumping to the end, and the memory the shown chapter keeps; with
// --qtextedit also QTextEdit filled with the same table, in the same run.
//
//   tom3_view_bench CHAPTER.rtf [--qtextedit] [--repeat N]
//   tom3_view_bench --rows N [--qtextedit]     (a table built in memory instead of a file)
//   tom3_view_bench --copy                      (Ctrl+C near the limit for formatted flavours: CopyBench.cpp)
//   tom3_view_bench --hostile [--smoke] [--case NAME]   (hostile documents against plain ones of their size,
//                                                        pictures among them: PictureBench.cpp)
//
// Reports one table row per figure (BenchReport.h).

#include "BenchReport.h"
#include "CopyBench.h"
#include "PictureBench.h"
#include "TDocumentFixtures.h"
#include "file/TChapterLoader.h"
#include "richtext/TRichView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr QSize kViewSize(1008, 618);  // the window's designed client area
constexpr int kJumps = 20;

double Ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Fills a QTextEdit the ordinary way: paragraphs as blocks, runs of rows as QTextTables.
double QTextEditFillAndPaint(const TRichDocument& doc) {
  QElapsedTimer timer;
  timer.start();
  QTextEdit edit;
  edit.resize(kViewSize);
  edit.setReadOnly(true);
  QTextDocument* textDoc = edit.document();
  QTextCursor cursor(textDoc);
  cursor.beginEditBlock();
  const QString& text = doc.Text();
  const auto& blocks = doc.Blocks();
  for (std::size_t b = 0; b < blocks.size();) {
    if (blocks[b].Row < 0) {
      if (b > 0) cursor.insertBlock();
      cursor.insertText(text.mid(blocks[b].Start, blocks[b].Length));
      ++b;
      continue;
    }
    std::size_t end = b;
    int columns = 1;
    while (end < blocks.size() && blocks[end].Row >= 0) {
      columns =
          std::max<int>(columns, static_cast<int>(doc.Rows()[static_cast<std::size_t>(blocks[end].Row)].CellCount));
      ++end;
    }
    QTextTableFormat format;
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(2);
    QTextTable* table = cursor.insertTable(static_cast<int>(end - b), columns, format);
    for (std::size_t r = b; r < end; ++r) {
      const TRow& row = doc.Rows()[static_cast<std::size_t>(blocks[r].Row)];
      for (std::uint32_t c = 0; c < row.CellCount; ++c) {
        const TCell& cell = doc.Cells()[row.FirstCell + c];
        table->cellAt(static_cast<int>(r - b), static_cast<int>(c))
            .firstCursorPosition()
            .insertText(text.mid(cell.Start, cell.Length));
      }
    }
    cursor.movePosition(QTextCursor::End);
    b = end;
  }
  cursor.endEditBlock();
  edit.show();
  edit.viewport()->repaint();
  return Ms(timer);
}

// Jumps to the end and back kJumps times, as Ctrl+End and Ctrl+Home do, each to its
// repainted frame; sorted.
std::vector<double> Jumps(TRichView& view) {
  std::vector<double> jumps;
  const auto end = static_cast<std::uint32_t>(view.Text().size());
  for (int i = 0; i < kJumps; ++i) {
    const std::uint32_t to = i % 2 == 0 ? end : 0;
    QElapsedTimer timer;
    timer.start();
    view.Select(to, to);
    view.ScrollToCaret();
    view.viewport()->repaint();
    jumps.push_back(Ms(timer));
  }
  std::sort(jumps.begin(), jumps.end());
  return jumps;
}

// The chapter with its header rows kept (pinned while their table scrolls) or not.
TRichDocument WithHeaders(const QString& path, int rows, bool headers) {
  if (rows > 0) {
    TDocumentBuilder doc;
    TRowFormat head = Fixtures::GridRow(3, 2000);
    head.Header = headers;
    for (const char16_t* cell : {u"lemma", u"ipm", u"LL"}) {
      doc.AppendText(QStringView(cell), 0);
      doc.EndCell(0);
    }
    doc.EndRow(doc.InternRowFormat(head));
    const std::uint32_t body = doc.InternRowFormat(Fixtures::GridRow(3, 2000));
    for (int i = 0; i < rows; ++i) {
      for (const QString& cell :
           {QStringLiteral("word%1").arg(i), QString::number(i), QStringLiteral("text of row %1").arg(i)}) {
        doc.AppendText(cell, 0);
        doc.EndCell(0);
      }
      doc.EndRow(body);
    }
    return doc.Finish();
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw ELoadError(TLoadErrorKind::Open, path);
  QByteArray bytes = file.readAll();
  // A zero turns the header flag off: the same text and rows, nothing pinned.
  if (!headers) bytes.replace("\\trhdr", "\\trhdr0");
  return ParseRichText(bytes);
}

// A plain document of about as many characters: paragraphs of 58 letters.
TRichDocument PlainOfSize(std::size_t characters) {
  TDocumentBuilder doc;
  TCharFormat format;
  format.SizeHalfPoints = 24;
  const std::uint32_t f = doc.InternCharFormat(format);
  const QString line = QStringLiteral("plain text of a plain paragraph, much as chapters have it");
  doc.Reserve(characters + 64);
  for (std::size_t done = 0; done < characters; done += static_cast<std::size_t>(line.size()) + 2) {
    if (done > 0) doc.EndParagraph(0);
    doc.AppendText(line, f);
  }
  return doc.Finish();
}

// Paragraphs of the plain document's line, each word in a colour of its own (as a
// concordance marks its keywords) or all in one: colours are drawn apart from the
// shapes, so the coloured ones cost their paints alone.
TRichDocument ColouredWords(int paragraphs, bool coloured) {
  TDocumentBuilder doc;
  const QStringList words = QStringLiteral("plain text of a plain paragraph, much as chapters have it").split(u' ');
  std::vector<std::uint32_t> formats;
  for (std::uint32_t i = 0; i < 7; ++i) {
    TCharFormat format;
    format.SizeHalfPoints = 24;
    format.Color = coloured ? (0x203040u * (i + 1)) & 0xFFFFFFu : 0x402000u;
    formats.push_back(doc.InternCharFormat(format));
  }
  for (int p = 0; p < paragraphs; ++p) {
    if (p > 0) doc.EndParagraph(0);
    for (qsizetype w = 0; w < words.size(); ++w)
      doc.AppendText(words[w] + (w + 1 < words.size() ? QStringLiteral(" ") : QString()),
                     formats[static_cast<std::size_t>(p + w) % formats.size()]);
  }
  return doc.Finish();
}

// The median of repaints of a shown screen, its layouts made beforehand.
double RepaintMs(TRichView& view, TRichDocument doc) {
  view.SetDocument(std::move(doc));
  view.viewport()->repaint();
  std::vector<double> times;
  for (int i = 0; i < 31; ++i) {
    QElapsedTimer timer;
    timer.start();
    view.viewport()->repaint();
    times.push_back(Ms(timer));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

enum class TLetters { Plain, Sizes, Families, Formats };

// One paragraph whose every letter has a size, a font entry or a format of its own.
TRichDocument LetterByLetter(int letters, TLetters kind) {
  TDocumentBuilder doc;
  const std::uint16_t times = doc.AddFont(TFontInfo{QStringLiteral("Times New Roman"), TFontFamily::Roman, {}, {}});
  for (int i = 0; i < letters; ++i) {
    TCharFormat format;
    format.Font = times;
    format.SizeHalfPoints = 24;
    // Sizes from 1 to 1,638 pt in an order that mixes small and large on every line.
    if (kind == TLetters::Sizes) format.SizeHalfPoints = static_cast<std::uint16_t>(2 + (i * 1009) % 3275);
    if (kind == TLetters::Families)
      format.Font = doc.AddFont(TFontInfo{QStringLiteral("Face %1").arg(i), TFontFamily::Roman, {}, {}});
    if (kind == TLetters::Formats)
      format.Color = static_cast<TColorRef>((static_cast<std::uint32_t>(i) * 2654435761u) & 0xFFFFFFu);
    doc.AppendChar(u"abcdefghij klmnopqrstuvwxyz"[i % 27], doc.InternCharFormat(format));
  }
  return doc.Finish();
}

TRichDocument RowOfCells(int cells) {
  TDocumentBuilder doc;
  TRowFormat row;
  for (int c = 0; c < 64; ++c) {
    TCellFormat cell;
    cell.RightEdge = 900 * (c + 1);
    row.Cells.push_back(cell);
  }
  for (int c = 0; c < cells; ++c) {
    doc.AppendText(QString::number(c), 0);
    doc.EndCell(0);
  }
  doc.EndRow(doc.InternRowFormat(row));
  return doc.Finish();
}

TRichDocument OneCellRows(int rows) {
  TDocumentBuilder doc;
  TRowFormat row;
  TCellFormat cell;
  cell.RightEdge = 3000;
  row.Cells.push_back(cell);
  const std::uint32_t format = doc.InternRowFormat(row);
  for (int r = 0; r < rows; ++r) {
    doc.AppendText(QString::number(r), 0);
    doc.EndCell(0);
    doc.EndRow(format);
  }
  return doc.Finish();
}

// Rows of two cells whose first cell is merged down over the whole table.
TRichDocument MergedDown(int rows) {
  TDocumentBuilder doc;
  TRowFormat row;
  row.Cells.resize(2);
  row.Cells[0].RightEdge = 1500;
  row.Cells[1].RightEdge = 3000;
  row.Cells[0].VertMerge = TMerge::First;
  const std::uint32_t first = doc.InternRowFormat(row);
  row.Cells[0].VertMerge = TMerge::Continue;
  const std::uint32_t next = doc.InternRowFormat(row);
  for (int r = 0; r < rows; ++r) {
    doc.AppendText(r == 0 ? QStringLiteral("merged") : QString(), 0);
    doc.EndCell(0);
    doc.AppendText(QString::number(r), 0);
    doc.EndCell(0);
    doc.EndRow(r == 0 ? first : next);
  }
  return doc.Finish();
}

TRichDocument ShortParagraphs(int paragraphs) {
  TDocumentBuilder doc;
  doc.Reserve(static_cast<std::size_t>(paragraphs) * 3);
  for (int p = 0; p < paragraphs; ++p) {
    if (p > 0) doc.EndParagraph(0);
    doc.AppendChar(u'p', 0);
  }
  return doc.Finish();
}

TRichDocument OneParagraph(std::size_t characters) {
  TDocumentBuilder doc;
  doc.Reserve(characters);
  QString chunk;
  for (int i = 0; chunk.size() < (1 << 20); ++i) chunk += QStringLiteral("w%1 ").arg(i % 1000);
  for (std::size_t done = 0; done < characters; done += static_cast<std::size_t>(chunk.size()))
    doc.AppendText(
        QStringView(chunk).first(static_cast<qsizetype>(std::min<std::size_t>(chunk.size(), characters - done))), 0);
  return doc.Finish();
}

struct TOpenAndJump {
  double OpenMs = 1e300;
  double JumpMs = 1e300;
};

// Showing a document and jumping to its end, best of repeat; the document is built beforehand.
TOpenAndJump Measure(TRichView& view, const TRichDocument& doc, int repeat) {
  TOpenAndJump best;
  for (int i = 0; i < repeat; ++i) {
    TRichDocument copy = doc;
    view.SetDocument(TRichDocument());
    QElapsedTimer timer;
    timer.start();
    view.SetDocument(std::move(copy));
    view.viewport()->repaint();
    best.OpenMs = std::min(best.OpenMs, Ms(timer));
    const auto end = static_cast<std::uint32_t>(view.Text().size());
    timer.restart();
    view.Select(end, end);
    view.ScrollToCaret();
    view.viewport()->repaint();
    best.JumpMs = std::min(best.JumpMs, Ms(timer));
  }
  return best;
}

// Each hostile document against a plain one of as many characters, in the same run:
// the view must stay within a small factor of the plain one, whatever the file does.
int Hostile(bool smoke, const QString& only) {
  TRichView view;
  view.resize(kViewSize);
  view.show();
  QApplication::processEvents();
  const int scale = smoke ? 100 : 1;
  // The plain document of a letter-by-letter one is the same paragraph in one format;
  // of the others, paragraphs of a usual length and as many characters.
  struct TCase {
    const char* Name;
    std::function<TRichDocument()> Make;
    bool Letters = false;
  };
  const std::vector<TCase> cases = {
      {"letter_sizes", [] { return LetterByLetter(65000, TLetters::Sizes); }, true},
      {"letter_families", [] { return LetterByLetter(65000, TLetters::Families); }, true},
      {"letter_formats", [] { return LetterByLetter(65000, TLetters::Formats); }, true},
      {"cells_in_a_row", [=] { return RowOfCells(100000 / scale); }},
      {"one_cell_rows", [=] { return OneCellRows(1000000 / scale); }},
      {"merged_down", [=] { return MergedDown(200000 / scale); }},
      {"paragraphs", [=] { return ShortParagraphs(25000000 / scale); }},
      {"one_paragraph", [=] { return OneParagraph(std::size_t{250000000} / static_cast<std::size_t>(scale)); }},
      {"nested_tables", [=] { return Fixtures::NestedTables(20000 / scale, 256); }},
  };
  for (const TCase& c : cases) {
    if (!only.isEmpty() && only != QLatin1String(c.Name)) continue;
    const TRichDocument hostile = c.Make();
    const TRichDocument plain = c.Letters ? LetterByLetter(65000, TLetters::Plain)
                                          : PlainOfSize(static_cast<std::size_t>(hostile.Text().size()));
    // Small documents: the first showing, which loads fonts, untimed, then the best of three.
    const int repeat = hostile.Text().size() > 10000000 || hostile.Blocks().size() > 1000000 ? 1 : 3;
    if (repeat > 1) {
      Measure(view, hostile, 1);
      Measure(view, plain, 1);
    }
    const TOpenAndJump a = Measure(view, hostile, repeat);
    const TOpenAndJump b = Measure(view, plain, repeat);
    view.SetDocument(TRichDocument());
    // "hostile <case>, <column>": bench/run sets them out as a table of cases.
    const std::string name = std::string("hostile ") + c.Name + ", ";
    PrintFigure((name + "characters").c_str(), static_cast<double>(hostile.Text().size()), "");
    PrintFigure((name + "open").c_str(), a.OpenMs, "ms");
    PrintFigure((name + "open / plain").c_str(), a.OpenMs / b.OpenMs, "x");
    PrintFigure((name + "jump to end").c_str(), a.JumpMs, "ms");
    PrintFigure((name + "jump / plain").c_str(), a.JumpMs / b.JumpMs, "x");
    std::fflush(stdout);
  }
  return 0;
}

// Reading, the first painted frame and jumps to the end on one chapter, and the memory
// it keeps; returns the first paint's time.
double ChapterFigures(TRichView& view, const std::function<TRichDocument()>& read, std::size_t fileBytes, int repeat) {
  double readMs = 1e300, firstPaintMs = 1e300, setDocumentMs = 0, paintMs = 0;
  std::size_t heapBefore = 0, heapAfter = 0;
  // Reading alone and reading to the first frame take turns, best of each, so that
  // both meet the same caches and the same load on the machine.
  for (int i = 0; i < repeat; ++i) {
    {
      QElapsedTimer timer;
      timer.start();
      const TRichDocument doc = read();
      readMs = std::min(readMs, Ms(timer));
    }
    view.SetDocument(TRichDocument());
    heapBefore = HeapInUse();
    QElapsedTimer timer;
    timer.start();
    TRichDocument doc = read();
    const double readDone = Ms(timer);
    view.SetDocument(std::move(doc));
    const double setDone = Ms(timer);
    view.viewport()->repaint();
    if (Ms(timer) < firstPaintMs) {
      firstPaintMs = Ms(timer);
      setDocumentMs = setDone - readDone;
      paintMs = firstPaintMs - setDone;
    }
    heapAfter = HeapInUse();
  }
  const std::size_t layoutsAtFirstPaint = view.LayoutCount();
  const std::vector<double> jumps = Jumps(view);
  PrintFigure("blocks", static_cast<double>(view.Document().Blocks().size()), "");
  PrintFigure("characters", static_cast<double>(view.Text().size()), "");
  PrintFigure("read", readMs, "ms");
  PrintFigure("first paint", firstPaintMs, "ms");
  PrintFigure("first paint over read", firstPaintMs / readMs, "x");
  PrintFigure("set document", setDocumentMs, "ms");
  PrintFigure("paint", paintMs, "ms");
  PrintFigure("layouts at first paint", static_cast<double>(layoutsAtFirstPaint), "");
  PrintFigure("jump end repaint median", jumps[jumps.size() / 2], "ms");
  PrintFigure("jump end repaint max", jumps.back(), "ms");
  const double heap = heapAfter > heapBefore ? static_cast<double>(heapAfter - heapBefore) : 0;
  PrintFigure("memory", heap / 1e6, "MB");
  if (fileBytes > 0) PrintFigure("memory per file byte", heap / static_cast<double>(fileBytes), "");
  return firstPaintMs;
}

// The header rows pinned at the top cost nothing measurable on a jump to the end:
// the same chapter with them and without, taking turns, best of each.
void PinnedFigures(TRichView& view, const QString& path, int rows, int repeat) {
  double pinnedMs = 1e300, unpinnedMs = 1e300, pinnedHeight = 0;
  for (int i = 0; i < repeat; ++i) {
    for (const bool headers : {true, false}) {
      view.SetDocument(WithHeaders(path, rows, headers));
      view.viewport()->repaint();
      const std::vector<double> times = Jumps(view);
      double& best = headers ? pinnedMs : unpinnedMs;
      best = std::min(best, times[times.size() / 2]);
      const auto last = static_cast<std::uint32_t>(view.Text().size());
      view.Select(last, last);
      view.ScrollToCaret();
      if (headers) pinnedHeight = view.PinnedHeight();
    }
  }
  PrintFigure("pinned header px at end", pinnedHeight, "");
  PrintFigure("jump end pinned median", pinnedMs, "ms");
  PrintFigure("jump end unpinned median", unpinnedMs, "ms");
  PrintFigure("jump end pinned over unpinned", pinnedMs / unpinnedMs, "x");
}

// A screen of words in colours of their own against the same in one colour, taking
// turns, best of each.
void ColourFigures(TRichView& view, int repeat) {
  double colouredMs = 1e300, oneColourMs = 1e300;
  for (int i = 0; i < repeat; ++i) {
    colouredMs = std::min(colouredMs, RepaintMs(view, ColouredWords(60, true)));
    oneColourMs = std::min(oneColourMs, RepaintMs(view, ColouredWords(60, false)));
  }
  PrintFigure("repaint words in own colours", colouredMs, "ms");
  PrintFigure("repaint words in one colour", oneColourMs, "ms");
  PrintFigure("repaint own colours over one colour", colouredMs / oneColourMs, "x");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const bool qtextedit = args.removeAll(QStringLiteral("--qtextedit")) > 0;
  const bool smoke = args.removeAll(QStringLiteral("--smoke")) > 0;
  QString only;
  if (const qsizetype at = args.indexOf(QStringLiteral("--case")); at >= 0 && at + 1 < args.size()) {
    only = args[at + 1];
    args.remove(at, 2);
  }
  if (args.removeAll(QStringLiteral("--copy")) > 0) return CopyFigures();
  if (args.removeAll(QStringLiteral("--hostile")) > 0) {
    // The picture chapters after the others, each against its own plain chapter.
    const int failed = Hostile(smoke, only);
    return failed != 0 ? failed : PictureHostile(smoke, only.toUtf8().constData());
  }
  int repeat = 3, rows = 0;
  QString path;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--repeat") && i + 1 < args.size()) repeat = std::max(1, args[++i].toInt());
    else if (args[i] == QLatin1String("--rows") && i + 1 < args.size()) rows = args[++i].toInt();
    else path = args[i];
  }
  if (path.isEmpty() && rows <= 0) {
    std::fprintf(stderr, "usage: tom3_view_bench CHAPTER.rtf [--qtextedit] [--repeat N] | --rows N [--qtextedit]\n");
    return 2;
  }
  const std::function<TRichDocument()> read = [&] {
    return rows > 0 ? Fixtures::BigTable(rows) : LoadRichTextFile(path);
  };

  try {
    TRichView view;
    view.resize(kViewSize);
    view.show();
    QApplication::processEvents();
    // The process's first use of each font face loads it from disk; the reader's
    // window has long done that when a chapter opens, so it is paid here, untimed.
    view.SetDocument(read());
    view.viewport()->repaint();
    const std::size_t fileBytes = rows > 0 ? 0 : static_cast<std::size_t>(QFileInfo(path).size());
    const double firstPaintMs = ChapterFigures(view, read, fileBytes, repeat);
    PinnedFigures(view, path, rows, repeat);
    ColourFigures(view, repeat);
    if (qtextedit) {
      // Reading, filling and the first paint, as the view's figure counts them.
      QElapsedTimer timer;
      timer.start();
      const TRichDocument doc = read();
      const double baseline = Ms(timer) + QTextEditFillAndPaint(doc);
      PrintFigure("qtextedit", baseline, "ms");
      PrintFigure("qtextedit over view", baseline / firstPaintMs, "x");
    }
  } catch (const ELoadError& error) {
    std::fprintf(stderr, "%s\n", qPrintable(error.Message));
    return 1;
  }
  return 0;
}
