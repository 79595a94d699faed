/*
 * Shows a generated table in a view, presses Ctrl+C on a selection just short of the
 * formatted-copy limit, and reports the copy's time, the time to fetch its flavours and the heap
 * growth it leaves. The same measurement on 1000 characters of that table is the divisor of the
 * ratio. The clipboard is emptied before and after each measurement, so that none is charged for
 * another's data.
 */
#include "CopyBench.h"

#include "BenchReport.h"
#include "TDocumentFixtures.h"
#include "export/TClipboardExport.h"
#include "richtext/TRichView.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTest>

#include <malloc.h>

#include <cstdio>

namespace {

double Ms(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

// Large blocks are mapped apart from the heap: a flavour of megabytes is one.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

struct TCopy {
  double CopyMs = 0;
  double PasteMs = 0;  // a reader asking for every flavour
  double HeldMb = 0;   // kept while the clipboard holds the copy
};

TCopy Copy(TRichView& view, std::uint32_t length) {
  // Must come before the heap is first read: old contents freed during the copy would be
  // subtracted from its growth.
  QGuiApplication::clipboard()->clear();
  view.Select(0, length);
  const std::size_t before = HeapInUse();
  QElapsedTimer timer;
  timer.start();
  QTest::keySequence(&view, QKeySequence::Copy);
  TCopy c;
  c.CopyMs = Ms(timer);
  // The counts are unsigned: taking the smaller of the two as the base gives 0, not a huge wrapped
  // number, when the heap has shrunk.
  c.HeldMb = static_cast<double>(HeapInUse() - std::min(HeapInUse(), before)) / 1e6;
  timer.restart();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // Text and HTML count characters, RTF counts bytes, so the sum only tells an empty clipboard
  // from a filled one.
  const qsizetype bytes = data->text().size() + data->html().size() + data->data(QStringLiteral("text/rtf")).size();
  c.PasteMs = Ms(timer);
  if (bytes == 0) std::fprintf(stderr, "copy: nothing on the clipboard\n");
  QGuiApplication::clipboard()->clear();
  return c;
}

}  // namespace

int CopyFigures() {
  TRichView view;
  TClipboardExport::Install(view);
  view.resize(1008, 618);
  view.show();
  QApplication::processEvents();
  // Rows of a chapter's table, just within the limit.
  view.SetDocument(Fixtures::BigTable(180000));
  const auto length =
      static_cast<std::uint32_t>(std::min<qsizetype>(view.Text().size(), TClipboardExport::kMaxFormattedChars - 16));
  Copy(view, 1000);  // the clipboard's first use, untimed
  const TCopy table = Copy(view, length);
  const TCopy small = Copy(view, 1000);
  PrintFigure("copy near the limit, characters", length, "");
  PrintFigure("copy near the limit, ctrl+c", table.CopyMs, "ms");
  PrintFigure("copy near the limit, ctrl+c / 1000 characters", table.CopyMs / small.CopyMs, "x");
  PrintFigure("copy near the limit, paste of every flavour", table.PasteMs, "ms");
  PrintFigure("copy near the limit, held after ctrl+c", table.HeldMb, "MB");
  std::fflush(stdout);
  return 0;
}
