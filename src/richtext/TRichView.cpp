#include "richtext/TRichView.h"

#include "document/LastAtOrBefore.h"
#include "richtext/TClipboardExport.h"
#include "richtext/TRichViewAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Space between the frame and the text, as native edit controls leave.
constexpr int kMargin = 2;
// Narrower than this, wrapping would make a line per character of a whole chapter.
constexpr qreal kMinLayoutWidth = 40;
// Ctrl+wheel zoom stops here; past it a single glyph outgrows the screen.
constexpr qreal kMinZoom = 0.25;
constexpr qreal kMaxZoom = 8.0;
constexpr qreal kZoomStep = 1.1;
// Lines scrolled per wheel notch.
constexpr int kWheelLines = 3;
constexpr int kDragScrollMs = 50;

// Rows and paragraphs on the clipboard end as the platform's text does.
#ifdef Q_OS_WIN
constexpr QStringView kLineBreak = u"\r\n";
#else
constexpr QStringView kLineBreak = u"\n";
#endif
// Header rows past this many, or taller than half the view, are not pinned: they
// would leave little of the table to read, and a file marking every row a header
// row would cost a layout of them all in every frame.
constexpr std::size_t kMaxPinnedRows = 8;
// Lines of context kept above a found line brought into view.
constexpr int kContextLines = 3;
// A new document is told to screen readers with at most this much of the old and the
// new text: they read the text itself through the text interface, and a whole chapter
// in one event is megabytes over the accessibility bus.
constexpr qsizetype kMaxTextInEvent = 1024;

bool IsWordChar(QChar ch) { return ch.isLetterOrNumber() || ch == u'_' || ch.isMark(); }
bool IsDecimalMark(QChar ch) { return ch == u',' || ch == u'.'; }
bool IsMinus(QChar ch) { return ch == u'-' || ch == QChar(0x2212); }

// Whether pos falls inside a CR LF or a surrogate pair, where the caret never stops.
bool SplitsPair(const QString& text, std::uint32_t pos) {
  if (pos == 0 || pos >= static_cast<std::uint32_t>(text.size())) return false;
  return (text[pos] == u'\n' && text[pos - 1] == u'\r') ||
         (text[pos].isLowSurrogate() && text[pos - 1].isHighSurrogate());
}

}  // namespace

TRichView::TRichView(QWidget* parent) : QAbstractScrollArea(parent) {
  InstallRichViewAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setCursor(Qt::IBeamCursor);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  SetDocument(TRichDocument());
}

void TRichView::SetDocument(TRichDocument document) {
  if (document.Blocks().empty() || document.Runs().empty()) {
    // A document that was never finished has no blocks; show it as one empty paragraph.
    TRichDocument empty;
    empty.Finish();
    document = std::move(empty);
  }
  // Layouts point into the old text, so they go before it does.
  FCache.Reset(nullptr, nullptr, nullptr, FCache.Width());
  const QString oldText = QAccessible::isActive() ? FDocument.Text().left(kMaxTextInEvent) : QString();
  FDocument = std::move(document);
  FAnchor = FCaret = 0;
  FTop = TScrollPos{};
  FEnd.reset();
  FDragging = false;
  FDragTimer.stop();
  // No layouts exist until Relayout below: the bar's move must not ask for any.
  FSyncing = true;
  horizontalScrollBar()->setValue(0);
  FSyncing = false;
  FLayoutsBefore = FCache.LayoutCount();
  FBlocks.Reset(FDocument);
  ++FDocumentSerial;
  FCaretCell = TTablePos{};
  FTables.clear();
  FTablesFound = false;
  FHeaded.clear();
  FRowRunsSeen.clear();
  const std::vector<TRowFormat>& rowFormats = FDocument.RowFormats();
  FAnyHeader = std::any_of(rowFormats.begin(), rowFormats.end(), [](const TRowFormat& f) { return f.Header; });
  Relayout();
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent event(this, 0, oldText, FDocument.Text().left(kMaxTextInEvent));
    QAccessible::updateAccessibility(&event);
  }
}

void TRichView::Relayout() {
  FFormats.Reset(&FDocument, font(), viewport()->logicalDpiX(), FZoom);
  FEnd.reset();
  // Laid out once, at the width the text will have: a text taller than the view gets
  // the vertical bar, so it is laid out beside the bar from the start, and only a text
  // that fits there is laid out again, wider, without one.
  const int bar = verticalScrollBar()->sizeHint().width();
  const bool barShown = verticalScrollBar()->isVisibleTo(this);
  const qreal wide = std::max(kMinLayoutWidth, LayoutWidth() + (barShown ? bar : 0));
  const qreal narrow = std::max(kMinLayoutWidth, wide - bar);
  FCache.Reset(&FDocument, &FBlocks, &FFormats, narrow);
  if (narrow != wide && (FTop.Block == 0 && FTop.Offset == 0) && ReachesEnd(TScrollPos{}))
    FCache.Reset(&FDocument, &FBlocks, &FFormats, wide);
  // Every drawn cell is in range, those past the row's \cellx edges too.
  FContentWidth = 0;
  const std::vector<TRowFormat>& rowFormats = FDocument.RowFormats();
  std::vector<std::size_t> cellsOfFormat(rowFormats.size(), 0);
  for (const TRow& row : FDocument.Rows())
    if (row.RowFormat < rowFormats.size())
      cellsOfFormat[row.RowFormat] = std::max<std::size_t>(cellsOfFormat[row.RowFormat], row.CellCount);
  for (std::size_t f = 0; f < rowFormats.size(); ++f) {
    const TBlockLayout::TRowEdges edges = TBlockLayout::RowEdges(rowFormats[f], cellsOfFormat[f], FFormats);
    if (!edges.Rights.empty()) FContentWidth = std::max(FContentWidth, edges.Rights.back());
  }
  FContentWidth = std::ceil(FContentWidth) + 2 * kMargin;
  UpdateScrollBars();
  viewport()->update();
}

void TRichView::FindHeadedTables(std::size_t block) {
  if (const auto seen = FRowRunsSeen.upper_bound(block);
      seen != FRowRunsSeen.begin() && block < std::prev(seen)->second)
    return;
  const std::vector<TRow>& rows = FDocument.Rows();
  auto isHeader = [&](const TBlock& b) {
    if (b.Row < 0 || static_cast<std::size_t>(b.Row) >= rows.size()) return false;
    return FDocument.RowFormatAt(rows[static_cast<std::size_t>(b.Row)].RowFormat).Header;
  };
  // The run of rows holding block: tables never reach past a block that is not a row.
  const std::size_t count = FBlocks.Size();
  std::size_t first = block, end = block + 1;
  while (first > 0 && FBlocks[first - 1].Row >= 0) --first;
  while (end < count && FBlocks[end].Row >= 0) ++end;
  FRowRunsSeen.emplace(first, end);
  // Header rows lead their table; a run of them after other rows begins the next table.
  for (std::size_t b = first; b < end;) {
    if (!isHeader(FBlocks[b])) {
      ++b;
      continue;
    }
    THeadedTable table{b, b, b};
    while (table.HeadEnd < end && isHeader(FBlocks[table.HeadEnd])) ++table.HeadEnd;
    table.End = table.HeadEnd;
    while (table.End < end && !isHeader(FBlocks[table.End])) ++table.End;
    if (table.End > table.HeadEnd && table.HeadEnd - table.First <= kMaxPinnedRows) FHeaded.emplace(table.First, table);
    b = table.End;
  }
}

const std::vector<TRichView::TTableSpan>& TRichView::Tables() const {
  if (FTablesFound) return FTables;
  FTablesFound = true;
  const std::vector<TBlock>& blocks = FDocument.Blocks();
  const std::vector<TRow>& rows = FDocument.Rows();
  if (rows.empty()) return FTables;
  auto rowOf = [&](std::size_t b) -> const TRow* {
    const std::int32_t row = blocks[b].Row;
    return row >= 0 && static_cast<std::size_t>(row) < rows.size() ? &rows[static_cast<std::size_t>(row)] : nullptr;
  };
  auto isHeader = [&](const TRow& row) { return FDocument.RowFormatAt(row.RowFormat).Header; };
  for (std::size_t b = 0; b < blocks.size();) {
    if (!rowOf(b)) {
      ++b;
      continue;
    }
    // As with pinning, header rows after other rows begin the next table.
    TTableSpan table{b, b, 0, 0};
    bool body = false;
    for (; table.EndBlock < blocks.size(); ++table.EndBlock) {
      const TRow* row = rowOf(table.EndBlock);
      if (!row || (body && isHeader(*row))) break;
      if (!isHeader(*row)) body = true;
      else ++table.HeaderRows;
      table.Columns = std::max(table.Columns, row->CellCount);
    }
    FTables.push_back(table);
    b = table.EndBlock;
  }
  return FTables;
}

TRichView::TTablePos TRichView::TablePosition(std::uint32_t pos) const {
  TTablePos at;
  const std::vector<TTableSpan>& tables = Tables();
  if (tables.empty() || FDocument.Blocks().empty()) return at;
  const std::size_t block = FDocument.BlockAt(pos);
  const auto it = LastAtOrBefore(tables, block, &TTableSpan::FirstBlock);
  if (it == tables.end() || block >= it->EndBlock) return at;
  const std::int64_t cell = TClipboardExport::CellAt(FDocument, pos);
  if (cell < 0) return at;
  at.Table = static_cast<int>(it - tables.begin());
  at.Row = static_cast<int>(block - it->FirstBlock);
  at.Column =
      static_cast<int>(cell - FDocument.Rows()[static_cast<std::size_t>(FDocument.Blocks()[block].Row)].FirstCell);
  return at;
}

const TRichView::THeadedTable* TRichView::HeadedTableAt(std::size_t block) {
  if (!FAnyHeader || block >= FBlocks.Size() || FBlocks[block].Row < 0) return nullptr;
  FindHeadedTables(block);
  const auto it = FHeaded.upper_bound(block);
  if (it == FHeaded.begin() || block >= std::prev(it)->second.End) return nullptr;
  return &std::prev(it)->second;
}

qreal TRichView::HeadHeight(const THeadedTable& table) {
  qreal height = 0;
  for (std::size_t b = table.First; b < table.HeadEnd; ++b) height += BlockHeight(b);
  return height > viewport()->height() / 2.0 ? 0 : height;
}

TRichView::TPinned TRichView::Pinned() {
  TPinned pinned;
  const THeadedTable* table = HeadedTableAt(FTop.Block);
  if (!table || (FTop.Block == table->First && FTop.Offset <= 0)) return pinned;
  pinned.Height = HeadHeight(*table);
  if (pinned.Height <= 0) return pinned;
  pinned.Table = table;
  // The end of the table pushes its header rows up and out as it scrolls past them.
  qreal y = -FTop.Offset;
  for (std::size_t b = FTop.Block; b < table->End && y < pinned.Height; ++b) y += BlockHeight(b);
  pinned.Top = std::min(0.0, y - pinned.Height);
  if (pinned.Top + pinned.Height <= 0) pinned.Table = nullptr;
  return pinned;
}

qreal TRichView::PinnedHeight() { return Pinned().Bottom(); }

qreal TRichView::LayoutWidth() const {
  return std::max(kMinLayoutWidth, static_cast<qreal>(viewport()->width() - 2 * kMargin));
}

int TRichView::ScrollLeft() const { return horizontalScrollBar()->value(); }

TRichView::TScrollPos TRichView::PosWithPointAt(std::size_t block, qreal y, qreal height) {
  if (y >= height) return TScrollPos{block, y - height};
  qreal above = y;
  while (block > 0) {
    --block;
    above += BlockHeight(block);
    if (above >= height) return TScrollPos{block, above - height};
  }
  return TScrollPos{};
}

bool TRichView::ReachesEnd(TScrollPos pos) {
  const std::size_t count = FBlocks.Size();
  const qreal height = viewport()->height();
  qreal y = -pos.Offset;
  for (std::size_t b = pos.Block; b < count; ++b) {
    y += BlockHeight(b);
    if (y >= height) return false;
  }
  return true;
}

TRichView::TScrollPos TRichView::EndPos() {
  if (!FEnd) {
    const std::size_t last = FBlocks.Size() - 1;
    FEnd = PosWithBottomAt(last, BlockHeight(last));
  }
  return *FEnd;
}

void TRichView::SetVerticalRange() {
  // The bar counts blocks. Until the view has come to the end, where the last page
  // begins is not known (finding it would lay out the end, which is not shown), and
  // every block may come to the top; a last top block shown only in part takes one
  // more step.
  const std::size_t maximum = FEnd ? FEnd->Block + (FEnd->Offset > 0 ? 1 : 0) : FBlocks.Size() - 1;
  const bool syncing = FSyncing;
  FSyncing = true;
  verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::size_t>(maximum, INT_MAX)));
  FSyncing = syncing;
}

void TRichView::UpdateScrollBars() {
  const int lineStep = std::max(1, static_cast<int>(LineStep()));
  FSyncing = true;
  QScrollBar* v = verticalScrollBar();
  // A text that ends within the view has no vertical bar from the first frame.
  if (!FEnd && ReachesEnd(TScrollPos{})) EndPos();
  SetVerticalRange();
  v->setSingleStep(1);
  v->setPageStep(std::max(1, viewport()->height() / lineStep));
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, static_cast<int>(FContentWidth) - viewport()->width()));
  h->setPageStep(std::max(1, viewport()->width()));
  h->setSingleStep(lineStep);
  FSyncing = false;
  SetTop(FTop);
}

void TRichView::SetTop(TScrollPos pos) {
  pos.Offset = std::max(0.0, pos.Offset);
  bool atEnd = false;
  // Only a top from which the text ends within the view can be past the end; finding
  // that lays out no more than is shown from there.
  if (FEnd || ReachesEnd(pos)) {
    const bool known = FEnd.has_value();
    const TScrollPos end = EndPos();
    if (!known) SetVerticalRange();
    if (pos.Block > end.Block || (pos.Block == end.Block && pos.Offset > end.Offset)) pos = end;
    // A remainder at the very end shows as one step past the end block.
    atEnd = end.Offset > 0 && pos.Block == end.Block && pos.Offset == end.Offset;
  }
  FTop = pos;
  FSyncing = true;
  verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(FTop.Block + (atEnd ? 1 : 0), INT_MAX)));
  FSyncing = false;
  viewport()->update();
}

void TRichView::scrollContentsBy(int, int) {
  if (!FSyncing) {
    const std::size_t value = static_cast<std::size_t>(verticalScrollBar()->value());
    if (FEnd && value > FEnd->Block) SetTop(*FEnd);
    else if (value != FTop.Block) SetTop(TScrollPos{value, 0});
  }
  viewport()->update();
}

void TRichView::ScrollByLines(int lines) {
  TScrollPos pos = FTop;
  const std::size_t count = FBlocks.Size();
  for (; lines > 0; --lines) {
    const std::vector<qreal> tops = FCache.At(pos.Block).LineTops();
    auto next = std::upper_bound(tops.begin(), tops.end(), pos.Offset + 0.5);
    if (next != tops.end()) pos.Offset = *next;
    else if (pos.Block + 1 < count) pos = TScrollPos{pos.Block + 1, 0};
    else break;
  }
  for (; lines < 0; ++lines) {
    const std::vector<qreal> tops = FCache.At(pos.Block).LineTops();
    auto above = std::lower_bound(tops.begin(), tops.end(), pos.Offset - 0.5);
    if (above != tops.begin()) pos.Offset = *(above - 1);
    else if (pos.Block > 0) pos = TScrollPos{pos.Block - 1, FCache.At(pos.Block - 1).LineTops().back()};
    else break;
  }
  SetTop(pos);
}

qreal TRichView::LineStep() { return QFontMetricsF(FFormats.WindowFont()).lineSpacing(); }

void TRichView::ScrollByPixels(qreal dy) {
  TScrollPos pos = FTop;
  pos.Offset += dy;
  const std::size_t count = FBlocks.Size();
  while (pos.Offset < 0 && pos.Block > 0) {
    --pos.Block;
    pos.Offset += BlockHeight(pos.Block);
  }
  while (pos.Offset > 0 && pos.Block + 1 < count) {
    const qreal height = BlockHeight(pos.Block);
    if (pos.Offset < height) break;
    pos.Offset -= height;
    ++pos.Block;
  }
  SetTop(pos);
}

qreal TRichView::LineTopAt(std::size_t block, std::uint32_t pos) {
  const qreal top = FCache.At(block).CaretRect(pos).top();
  // The first line's top is the block's, so the space before a paragraph comes with it.
  const std::vector<qreal> tops = FCache.At(block).LineTops();
  const auto it = LastAtOrBefore(tops, top + 0.5, std::identity{});
  return it == tops.end() ? 0 : *it;
}

std::optional<QRectF> TRichView::PositionRect(std::uint32_t pos) {
  const std::size_t block = FCache.BlockAt(pos);
  if (block < FTop.Block) return std::nullopt;
  qreal y = -FTop.Offset;
  for (std::size_t b = FTop.Block; b < block; ++b) {
    y += BlockHeight(b);
    if (y > viewport()->height()) return std::nullopt;
  }
  return FCache.At(block).CaretRect(pos).translated(kMargin - ScrollLeft(), y);
}

std::uint32_t TRichView::PositionAt(QPointF point) {
  const std::size_t count = FBlocks.Size();
  const TPinned pinned = Pinned();
  if (pinned.Table && point.y() < pinned.Bottom()) {
    qreal y = pinned.Top;
    for (std::size_t b = pinned.Table->First; b < pinned.Table->HeadEnd; ++b) {
      const TBlockLayout& layout = FCache.At(b);
      if (point.y() < y + layout.Height() || b + 1 == pinned.Table->HeadEnd)
        return layout.HitTest(QPointF(point.x() - kMargin + ScrollLeft(), point.y() - y));
      y += layout.Height();
    }
  }
  qreal y = -FTop.Offset;
  for (std::size_t b = FTop.Block; b < count; ++b) {
    const TBlockLayout& layout = FCache.At(b);
    if (point.y() < y + layout.Height() || b + 1 == count)
      return layout.HitTest(QPointF(point.x() - kMargin + ScrollLeft(), point.y() - y));
    y += layout.Height();
  }
  return static_cast<std::uint32_t>(Text().size());
}

void TRichView::ScrollToCaret() {
  const std::size_t block = FCache.BlockAt(FCaret);
  const QRectF caret = FCache.At(block).CaretRect(FCaret);
  const qreal lineTop = LineTopAt(block, FCaret);
  if (block < FTop.Block || (block == FTop.Block && caret.top() < FTop.Offset)) {
    SetTop(TScrollPos{block, lineTop});
    // Header rows pinned over the top would hide the line; it goes just below them.
    if (const qreal pinned = PinnedHeight(); pinned > 0) SetTop(PosWithPointAt(block, lineTop, pinned));
  } else {
    const std::optional<QRectF> shown = PositionRect(FCaret);
    if (!shown || shown->bottom() > viewport()->height()) SetTop(PosWithBottomAt(block, caret.bottom()));
    else if (const qreal pinned = PinnedHeight(); shown->top() < pinned) SetTop(PosWithPointAt(block, lineTop, pinned));
  }
  ShowColumn(caret.left());
}

void TRichView::ScrollToSelection() {
  const std::uint32_t start = SelectionStart();
  const std::optional<QRectF> first = PositionRect(start);
  const std::optional<QRectF> last = PositionRect(SelectionEnd());
  const qreal height = viewport()->height();
  const std::size_t block = FCache.BlockAt(start);
  const QRectF caret = FCache.At(block).CaretRect(start);
  if (!first || !last || first->top() < PinnedHeight() || last->bottom() > height) {
    const qreal lineTop = LineTopAt(block, start);
    // The header rows that will be pinned over the line's table, if the line is not one of them.
    qreal head = 0;
    if (const THeadedTable* table = HeadedTableAt(block); table && block >= table->HeadEnd) head = HeadHeight(*table);
    const qreal lineHeight = caret.bottom() - lineTop;
    const qreal at = std::max(0.0, std::min(head + kContextLines * LineStep(), height - lineHeight));
    SetTop(PosWithPointAt(block, lineTop, at));
  }
  ShowColumn(caret.left());
}

void TRichView::ShowColumn(qreal left) {
  const qreal x = left + kMargin;
  QScrollBar* h = horizontalScrollBar();
  if (x < h->value()) h->setValue(static_cast<int>(x) - kMargin);
  else if (x + kMargin > h->value() + viewport()->width())
    h->setValue(static_cast<int>(x) + kMargin - viewport()->width());
  viewport()->update();
}

void TRichView::Select(std::uint32_t anchor, std::uint32_t caret) {
  const std::uint32_t size = static_cast<std::uint32_t>(Text().size());
  FAnchor = std::min(anchor, size);
  FCaret = std::min(caret, size);
  SelectionChanged();
}

void TRichView::SelectAll() { Select(0, static_cast<std::uint32_t>(Text().size())); }

QString TRichView::SelectedText() const { return Text().mid(SelectionStart(), SelectionEnd() - SelectionStart()); }

QString TRichView::ClipboardText() const {
  return TClipboardExport(FDocument, SelectionStart(), SelectionEnd(), QString()).Text(kLineBreak);
}

void TRichView::Copy() const {
  if (SelectionStart() == SelectionEnd()) return;
  const TClipboardExport part(FDocument, SelectionStart(), SelectionEnd(), font().family());
  auto mime = std::make_unique<QMimeData>();
  mime->setText(part.Text(kLineBreak));
  if (const QString html = part.Html(); !html.isEmpty()) mime->setHtml(html);
  if (const QByteArray rtf = part.Rtf(); !rtf.isEmpty()) {
    mime->setData(QStringLiteral("text/rtf"), rtf);
    mime->setData(QStringLiteral("application/rtf"), rtf);
#ifdef Q_OS_WIN
    mime->setData(QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\""), rtf);
#endif
  }
  QGuiApplication::clipboard()->setMimeData(mime.release());
}

void TRichView::SetHideSelection(bool hide) {
  FHideSelection = hide;
  viewport()->update();
}

bool TRichView::SelectionShown() const { return !FHideSelection || hasFocus(); }

void TRichView::SetBackgroundColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  setPalette(p);
}

void TRichView::SetZoom(qreal zoom) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  if (zoom == FZoom) return;
  // The top block stays where it is; only its part above the view grows or shrinks.
  FTop.Offset *= zoom / FZoom;
  FZoom = zoom;
  Relayout();
}

void TRichView::SelectionChanged() {
  viewport()->update();
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent cursor(this, static_cast<int>(FCaret));
    QAccessible::updateAccessibility(&cursor);
    QAccessibleTextSelectionEvent selection(this, static_cast<int>(SelectionStart()), static_cast<int>(SelectionEnd()));
    selection.setCursorPosition(static_cast<int>(FCaret));
    QAccessible::updateAccessibility(&selection);
    // Moving into another cell is told as that cell taking the focus, as in a grid.
    const TTablePos cell = TablePosition(FCaret);
    if (!(cell == FCaretCell)) {
      FCaretCell = cell;
      if (QAccessibleInterface* focused = AccessibleCell(this, cell)) {
        QAccessibleEvent focus(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
      }
    }
  }
}

void TRichView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const QColor textColor = palette().color(QPalette::Text);
  TSelectionPaint selection;
  if (SelectionShown()) {
    selection.Start = SelectionStart();
    selection.End = SelectionEnd();
  }
  selection.Background = palette().color(QPalette::Active, QPalette::Highlight);
  selection.Foreground = palette().color(QPalette::Active, QPalette::HighlightedText);
  selection.WholeCells = SelectionCrossesCells();
  const QRectF clip = event->rect();
  const std::size_t count = FBlocks.Size();
  qreal y = -FTop.Offset;
  for (std::size_t b = FTop.Block; b < count && y < viewport()->height(); ++b) {
    const TBlockLayout& layout = FCache.At(b);
    if (y + layout.Height() > clip.top() && y < clip.bottom()) {
      painter.setPen(textColor);
      layout.Draw(painter, QPointF(kMargin - ScrollLeft(), y), selection, clip);
    }
    y += layout.Height();
  }
  const TPinned pinned = Pinned();
  if (pinned.Table) {
    const QRectF band(0, 0, viewport()->width(), pinned.Bottom());
    painter.save();
    painter.setClipRect(band);
    painter.fillRect(band, viewport()->palette().color(viewport()->backgroundRole()));
    qreal top = pinned.Top;
    for (std::size_t b = pinned.Table->First; b < pinned.Table->HeadEnd; ++b) {
      const TBlockLayout& layout = FCache.At(b);
      painter.setPen(textColor);
      layout.Draw(painter, QPointF(kMargin - ScrollLeft(), top), selection, band);
      top += layout.Height();
    }
    painter.restore();
  }
  if (hasFocus() && FAnchor == FCaret) {
    const std::optional<QRectF> caret = PositionRect(FCaret);
    if (caret && caret->top() >= pinned.Bottom())
      painter.fillRect(QRectF(std::floor(caret->left()), caret->top(), 1, caret->height()), textColor);
  }
}

void TRichView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (LayoutWidth() != FCache.Width()) {
    Relayout();
  } else {
    FEnd.reset();
    UpdateScrollBars();
  }
}

void TRichView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) Relayout();
}

std::uint32_t TRichView::StepLeft(std::uint32_t pos) const {
  const QString& text = Text();
  if (pos == 0) return 0;
  --pos;
  if (SplitsPair(text, pos)) --pos;
  return pos;
}

std::uint32_t TRichView::StepRight(std::uint32_t pos) const {
  const QString& text = Text();
  const std::uint32_t size = static_cast<std::uint32_t>(text.size());
  if (pos >= size) return size;
  ++pos;
  if (SplitsPair(text, pos)) ++pos;
  return pos;
}

std::uint32_t TRichView::WordRight(std::uint32_t pos) const {
  const QString& text = Text();
  const std::uint32_t size = static_cast<std::uint32_t>(text.size());
  if (pos < size && !IsWordChar(text[pos])) return SkipSpaces(StepRight(pos));
  while (pos < size && IsWordChar(text[pos])) ++pos;
  return SkipSpaces(pos);
}

std::uint32_t TRichView::SkipSpaces(std::uint32_t pos) const {
  const QString& text = Text();
  while (pos < static_cast<std::uint32_t>(text.size()) && text[pos] == u' ') ++pos;
  return pos;
}

std::uint32_t TRichView::WordLeft(std::uint32_t pos) const {
  const QString& text = Text();
  while (pos > 0 && text[pos - 1] == u' ') --pos;
  if (pos > 0 && !IsWordChar(text[pos - 1])) return StepLeft(pos);
  while (pos > 0 && IsWordChar(text[pos - 1])) --pos;
  return pos;
}

void TRichView::MoveCaret(std::uint32_t pos, bool extend) {
  FCaret = std::min(pos, static_cast<std::uint32_t>(Text().size()));
  if (!extend) FAnchor = FCaret;
  ScrollToCaret();
  SelectionChanged();
}

void TRichView::MoveVertically(int direction, bool page, bool extend) {
  ScrollToCaret();
  std::optional<QRectF> caret = PositionRect(FCaret);
  if (!caret) return;
  const qreal height = viewport()->height();
  if (page) {
    const TScrollPos before = FTop;
    const qreal lineStep = LineStep();
    // Rows that pass under pinned header rows are not seen, so a page is what shows below them.
    ScrollByPixels(direction * std::max(lineStep, height - lineStep - PinnedHeight()));
    if (FTop.Block == before.Block && FTop.Offset == before.Offset) {
      MoveCaret(direction < 0 ? 0 : static_cast<std::uint32_t>(Text().size()), extend);
      return;
    }
    FCaret = PositionAt(caret->center());
  } else {
    // Between one row's caret and the next row's lie the cells' padding and rounding,
    // so the line beyond is looked for a few pixels on.
    constexpr qreal kReach = 4;
    const qreal edge = direction < 0 ? caret->top() - kReach : caret->bottom() + kReach;
    if (edge < PinnedHeight() || edge >= height) {
      ScrollByPixels(direction * (caret->height() + kReach));
      caret = PositionRect(FCaret);
      if (!caret) return;
    }
    const auto [lineStart, lineEnd] = FCache.At(FCache.BlockAt(FCaret)).LineBounds(FCaret);
    std::uint32_t pos = FCaret;
    for (qreal step = 1; step <= kReach; ++step) {
      pos = PositionAt(QPointF(caret->left(), direction < 0 ? caret->top() - step : caret->bottom() + step));
      if (pos < lineStart || pos > lineEnd) break;
      pos = FCaret;
    }
    // At the first or last line there is nowhere to go but the text's end.
    FCaret = pos == FCaret ? (direction < 0 ? 0 : static_cast<std::uint32_t>(Text().size())) : pos;
  }
  if (!extend) FAnchor = FCaret;
  ScrollToCaret();
  SelectionChanged();
}

void TRichView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy) ||
      (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
    Copy();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    SelectAll();
    return;
  }
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  if (control && !(event->modifiers() & Qt::AltModifier)) {
    // The keyboard's zoom, beside Ctrl+wheel: "=" is where plus is without Shift.
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: SetZoom(FZoom * kZoomStep); return;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: SetZoom(FZoom / kZoomStep); return;
    case Qt::Key_0: SetZoom(1.0); return;
    default: break;
    }
  }
  switch (event->key()) {
  case Qt::Key_Left:
    if (control) MoveCaret(WordLeft(FCaret), extend);
    else MoveCaret(!extend && FAnchor != FCaret ? SelectionStart() : StepLeft(FCaret), extend);
    return;
  case Qt::Key_Right:
    if (control) MoveCaret(WordRight(FCaret), extend);
    else MoveCaret(!extend && FAnchor != FCaret ? SelectionEnd() : StepRight(FCaret), extend);
    return;
  case Qt::Key_Up: MoveVertically(-1, false, extend); return;
  case Qt::Key_Down: MoveVertically(1, false, extend); return;
  case Qt::Key_PageUp: MoveVertically(-1, true, extend); return;
  case Qt::Key_PageDown: MoveVertically(1, true, extend); return;
  case Qt::Key_Home:
    MoveCaret(control ? 0 : FCache.At(FCache.BlockAt(FCaret)).LineBounds(FCaret).first, extend);
    return;
  case Qt::Key_End:
    MoveCaret(control ? static_cast<std::uint32_t>(Text().size())
                      : FCache.At(FCache.BlockAt(FCaret)).LineBounds(FCaret).second,
              extend);
    return;
  default: QAbstractScrollArea::keyPressEvent(event);
  }
}

void TRichView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const std::uint32_t pos = PositionAt(event->position());
  const bool third = FDoubleClickTime.isValid() && FDoubleClickTime.elapsed() < QApplication::doubleClickInterval() &&
                     (event->position() - FDoubleClickPoint).manhattanLength() < QApplication::startDragDistance();
  FDoubleClickTime.invalidate();
  if (third && !(event->modifiers() & Qt::ShiftModifier)) {
    const auto [from, to] = ParagraphBounds(pos);
    FAnchor = from;
    FCaret = to;
    FDragging = false;
    SelectionChanged();
    return;
  }
  FCaret = pos;
  if (!(event->modifiers() & Qt::ShiftModifier)) FAnchor = pos;
  FDragging = true;
  SelectionChanged();
}

void TRichView::DragTo(QPointF point) {
  FDragPoint = point;
  const qreal height = viewport()->height();
  if (point.y() < 0) ScrollByPixels(point.y());
  if (point.y() > height) ScrollByPixels(point.y() - height);
  const bool outside = point.y() < 0 || point.y() > height;
  if (outside && !FDragTimer.isActive()) FDragTimer.start(kDragScrollMs, this);
  if (!outside) FDragTimer.stop();
  FCaret = PositionAt(QPointF(point.x(), std::clamp(point.y(), 0.0, height - 1)));
  SelectionChanged();
}

void TRichView::mouseMoveEvent(QMouseEvent* event) {
  if (FDragging && (event->buttons() & Qt::LeftButton)) DragTo(event->position());
}

void TRichView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  FDragging = false;
  FDragTimer.stop();
  if (QGuiApplication::clipboard()->supportsSelection() && FAnchor != FCaret)
    QGuiApplication::clipboard()->setText(ClipboardText(), QClipboard::Selection);
}

void TRichView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == FDragTimer.timerId()) {
    if (FDragging) DragTo(FDragPoint);
    else FDragTimer.stop();
    return;
  }
  QAbstractScrollArea::timerEvent(event);
}

void TRichView::ExtendOverNumber(std::uint32_t& from, std::uint32_t& to) const {
  const QString& text = Text();
  const std::uint32_t size = static_cast<std::uint32_t>(text.size());
  while (from >= 2 && IsDecimalMark(text[from - 1]) && text[from - 2].isDigit() && text[from].isDigit()) {
    --from;
    while (from > 0 && IsWordChar(text[from - 1])) --from;
  }
  while (to + 1 < size && to > from && IsDecimalMark(text[to]) && text[to - 1].isDigit() && text[to + 1].isDigit()) {
    ++to;
    while (to < size && IsWordChar(text[to])) ++to;
  }
  // A sign that begins the number, not one that joins two words.
  if (from > 0 && from < size && text[from].isDigit() && IsMinus(text[from - 1]) &&
      (from == 1 || !IsWordChar(text[from - 2])))
    --from;
}

void TRichView::SelectWordAt(std::uint32_t pos) {
  const QString& text = Text();
  const std::uint32_t size = static_cast<std::uint32_t>(text.size());
  std::uint32_t from = pos, to = pos;
  // A decimal comma or point between digits is part of the number it stands in.
  const bool inNumber =
      pos > 0 && pos + 1 < size && IsDecimalMark(text[pos]) && text[pos - 1].isDigit() && text[pos + 1].isDigit();
  if (pos < size && (IsWordChar(text[pos]) || inNumber)) {
    while (from > 0 && IsWordChar(text[from - 1])) --from;
    if (inNumber) ++to;
    while (to < size && IsWordChar(text[to])) ++to;
    ExtendOverNumber(from, to);
  } else if (pos < size && text[pos] != u'\r' && text[pos] != u'\n' && text[pos] != u'\t') {
    to = pos + 1;
  }
  FAnchor = from;
  FCaret = to;
  SelectionChanged();
}

void TRichView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  SelectWordAt(PositionAt(event->position()));
  FDragging = false;
  FDoubleClickPoint = event->position();
  FDoubleClickTime.start();
}

std::pair<std::uint32_t, std::uint32_t> TRichView::ParagraphBounds(std::uint32_t pos) const {
  const QString& text = Text();
  if (text.isEmpty()) return {0, 0};
  const TBlock& block = FDocument.Blocks()[FDocument.BlockAt(pos)];
  std::uint32_t from = block.Start, to = block.Start + block.Length;
  if (const std::int64_t cell = TClipboardExport::CellAt(FDocument, pos); cell >= 0) {
    from = FDocument.Cells()[static_cast<std::size_t>(cell)].Start;
    to = from + FDocument.Cells()[static_cast<std::size_t>(cell)].Length;
  }
  to = std::min<std::uint32_t>(to, static_cast<std::uint32_t>(text.size()));
  pos = std::clamp(pos, from, to);
  // A cell's paragraphs are separated by CR LF inside it.
  std::uint32_t start = pos, end = pos;
  while (start > from + 1 && !(text[start - 1] == u'\n' && text[start - 2] == u'\r')) --start;
  if (start == from + 1) start = from;
  while (end < to && !(text[end] == u'\r' && end + 1 < to && text[end + 1] == u'\n')) ++end;
  return {start, end};
}

bool TRichView::SelectionCrossesCells() const {
  return TClipboardExport::CrossesCells(FDocument, SelectionStart(), SelectionEnd());
}

void TRichView::wheelEvent(QWheelEvent* event) {
  const QPoint steps = event->angleDelta();
  if (event->modifiers() & Qt::ControlModifier) {
    if (steps.y() != 0) SetZoom(FZoom * (steps.y() > 0 ? kZoomStep : 1 / kZoomStep));
    event->accept();
    return;
  }
  if (!event->pixelDelta().isNull()) {
    ScrollByPixels(-event->pixelDelta().y());
  } else if (steps.y() != 0) {
    // Touchpads send fractions of a notch; whole lines are scrolled as they add up.
    FWheelRemainder += steps.y() * kWheelLines;
    const int lines = FWheelRemainder / 120;
    FWheelRemainder -= lines * 120;
    ScrollByLines(-lines);
  }
  if (steps.x() != 0)
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                    steps.x() / 120 * kWheelLines * static_cast<int>(LineStep()));
  event->accept();
}

void TRichView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TRichView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}
