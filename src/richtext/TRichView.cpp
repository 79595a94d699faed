#include "richtext/TRichView.h"

#include "document/DocumentQueries.h"
#include "document/LastAtOrBefore.h"
#include "document/TDocumentBuilder.h"
#include "richtext/TCaretMotion.h"
#include "richtext/TNoteLinks.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Space between the frame and the text, as native edit controls leave.
constexpr int kMargin = 2;
// Rows set out left of the text move it right by this much at most; past it they are cut.
constexpr qreal kMaxReach = 480;
// Narrower than this, wrapping would make a line per character of a whole chapter.
constexpr qreal kMinLayoutWidth = 40;
// Ctrl+wheel zoom stops here; past it a single glyph outgrows the screen.
constexpr qreal kMinZoom = 0.25;
constexpr qreal kMaxZoom = 8.0;
constexpr qreal kZoomStep = 1.1;
// Lines scrolled per wheel notch.
constexpr int kWheelLines = 3;
constexpr int kDragScrollMs = 50;
// Lines of context kept above a found line brought into view.
constexpr int kContextLines = 3;

}  // namespace

TRichView::TRichView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  viewport()->setCursor(Qt::IBeamCursor);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Pictures decode beside the window; each that comes is painted in.
  FPictures.SetDecoded([this] { viewport()->update(); });
  SetDocument(TRichDocument());
}

TRichView::~TRichView() { emit DocumentLeaving(); }

void TRichView::SetDocument(TRichDocument document) {
  emit DocumentLeaving();
  if (document.Blocks().empty() || document.Runs().empty()) {
    // A document that was never finished has no blocks; show it as one empty paragraph.
    document = TDocumentBuilder().Finish();
  }
  // Layouts point into the old text, so they go before it does.
  FCache.Reset(TLayoutContext{nullptr, nullptr, nullptr, FCache.Width()}, nullptr);
  const QString oldText = FDocument.Text();
  FDocument = std::move(document);
  FAnchor = FCaret = 0;
  FGoalX.reset();
  FScroll.Reset(&FHeights);
  FDragging = false;
  FDragTimer.stop();
  // No layouts exist until Relayout below: the bar's move must not ask for any.
  FSyncing = true;
  horizontalScrollBar()->setValue(0);
  FSyncing = false;
  FLayoutsBefore = FCache.LayoutCount();
  FBlocks.Reset(FDocument);
  ++FDocumentSerial;
  FTables.Reset(&FDocument);
  Relayout();
  emit DocumentReplaced(oldText);
}

void TRichView::Relayout() {
  FFormats.Reset(&FDocument, font(), viewport()->logicalDpiX(), FZoom);
  FPictures.Reset(&FDocument, FDocumentSerial);
  FScroll.Relaid();
  // Every drawn cell is in range, those past the row's \cellx edges too.
  FContentWidth = 0;
  const std::vector<TRowFormat>& rowFormats = FDocument.RowFormats();
  std::vector<std::size_t> cellsOfFormat(rowFormats.size(), 0);
  for (const TRow& row : FDocument.Rows())
    if (row.RowFormat < rowFormats.size())
      cellsOfFormat[row.RowFormat] = std::max<std::size_t>(cellsOfFormat[row.RowFormat], row.CellCount);
  qreal reach = 0;  // how far rows stand out left of the text
  for (std::size_t f = 0; f < rowFormats.size(); ++f) {
    const TRowEdges edges = RowEdges(rowFormats[f], cellsOfFormat[f], FFormats);
    if (!edges.Rights.empty()) FContentWidth = std::max(FContentWidth, edges.Rights.back());
    if (cellsOfFormat[f] > 0) reach = std::max(reach, -edges.Left);
  }
  FLeft = kMargin + static_cast<int>(std::ceil(std::min(reach, kMaxReach)));
  // Laid out once, at the width the text will have: a text taller than the view gets
  // the vertical bar, so it is laid out beside the bar from the start, and only a text
  // that fits there is laid out again, wider, without one.
  const int bar = verticalScrollBar()->sizeHint().width();
  const bool barShown = verticalScrollBar()->isVisibleTo(this);
  const qreal wide = std::max(kMinLayoutWidth, LayoutWidth() + (barShown ? bar : 0));
  const qreal narrow = std::max(kMinLayoutWidth, wide - bar);
  FCache.Reset(TLayoutContext{&FDocument, &FFormats, &FPictures, narrow}, &FBlocks);
  if (narrow != wide && FScroll.Top() == TScrollModel::TPos{} && FScroll.ReachesEnd(TScrollModel::TPos{}))
    FCache.Reset(TLayoutContext{&FDocument, &FFormats, &FPictures, wide}, &FBlocks);
  FContentWidth = std::ceil(FContentWidth) + FLeft + kMargin;
  UpdateScrollBars();
  viewport()->update();
}

qreal TRichView::PinnedHeight() { return PinnedBand().Bottom(); }

TCaretMotion TRichView::Motion() { return TCaretMotion(FDocument, FCache); }

qreal TRichView::LayoutWidth() const {
  return std::max(kMinLayoutWidth, static_cast<qreal>(viewport()->width() - FLeft - kMargin));
}

int TRichView::ScrollLeft() const { return horizontalScrollBar()->value(); }

void TRichView::SyncVerticalBar() {
  const bool syncing = FSyncing;
  FSyncing = true;
  verticalScrollBar()->setRange(0, static_cast<int>(std::min<std::size_t>(FScroll.BarMaximum(), INT_MAX)));
  verticalScrollBar()->setValue(static_cast<int>(std::min<std::size_t>(FScroll.BarValue(), INT_MAX)));
  FSyncing = syncing;
}

void TRichView::UpdateScrollBars() {
  const int lineStep = std::max(1, static_cast<int>(LineStep()));
  FSyncing = true;
  QScrollBar* v = verticalScrollBar();
  // A text that ends within the view has no vertical bar from the first frame.
  if (!FScroll.EndKnown() && FScroll.ReachesEnd(TScrollModel::TPos{})) FScroll.EndPos();
  v->setRange(0, static_cast<int>(std::min<std::size_t>(FScroll.BarMaximum(), INT_MAX)));
  v->setSingleStep(1);
  v->setPageStep(std::max(1, viewport()->height() / lineStep));
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, static_cast<int>(FContentWidth) - viewport()->width()));
  h->setPageStep(std::max(1, viewport()->width()));
  h->setSingleStep(lineStep);
  FSyncing = false;
  SetTop(FScroll.Top());
}

void TRichView::SetTop(TScrollModel::TPos pos) {
  FScroll.SetTop(pos);
  SyncVerticalBar();
  viewport()->update();
}

void TRichView::scrollContentsBy(int, int) {
  if (!FSyncing && FScroll.SetBarValue(static_cast<std::size_t>(verticalScrollBar()->value()))) SyncVerticalBar();
  viewport()->update();
}

void TRichView::ScrollByPixels(qreal dy) {
  FScroll.ScrollByPixels(dy);
  SyncVerticalBar();
  viewport()->update();
}

qreal TRichView::LineStep() { return QFontMetricsF(FFormats.WindowFont()).lineSpacing(); }

// Gives the top of the line holding pos, measured within its block. The half pixel covers rounding
// between the caret's top and the line's.
qreal TRichView::LineTopAt(std::size_t block, std::uint32_t pos) {
  const qreal top = FCache.At(block).CaretRect(pos).top();
  // The first line's top is the block's, so the space before a paragraph comes with it.
  const std::vector<qreal> tops = FCache.At(block).LineTops();
  const auto it = LastAtOrBefore(tops, top + 0.5, std::identity{});
  return it == tops.end() ? 0 : *it;
}

std::optional<QRectF> TRichView::PositionRect(std::uint32_t pos) {
  const std::size_t block = FCache.BlockAt(pos);
  const std::optional<qreal> top = FScroll.BlockTop(block);
  if (!top) return std::nullopt;
  return FCache.At(block).CaretRect(pos).translated(FLeft - ScrollLeft(), *top);
}

std::uint32_t TRichView::PositionAt(QPointF point) {
  const TPinnedHeaders::TBand band = PinnedBand();
  if (band.Shown && point.y() < band.Bottom()) {
    qreal y = band.Top;
    for (std::size_t b = band.First; b < band.HeadEnd; ++b) {
      const TBlockLayout& layout = FCache.At(b);
      if (point.y() < y + layout.Height() || b + 1 == band.HeadEnd)
        return layout.HitTest(QPointF(point.x() - FLeft + ScrollLeft(), point.y() - y));
      y += layout.Height();
    }
  }
  const auto [block, top] = FScroll.BlockAtY(point.y());
  return FCache.At(block).HitTest(QPointF(point.x() - FLeft + ScrollLeft(), point.y() - top));
}

void TRichView::ScrollToCaret() {
  const std::size_t block = FCache.BlockAt(FCaret);
  const QRectF caret = FCache.At(block).CaretRect(FCaret);
  const qreal lineTop = LineTopAt(block, FCaret);
  const TScrollModel::TPos top = FScroll.Top();
  if (block < top.Block || (block == top.Block && caret.top() < top.Offset)) {
    SetTop(TScrollModel::TPos{block, lineTop});
    // Header rows pinned over the top would hide the line; it goes just below them.
    if (const qreal pinned = PinnedHeight(); pinned > 0) SetTop(FScroll.PosWithPointAt(block, lineTop, pinned));
  } else {
    const std::optional<QRectF> shown = PositionRect(FCaret);
    if (!shown || shown->bottom() > viewport()->height()) SetTop(FScroll.PosWithBottomAt(block, caret.bottom()));
    else if (const qreal pinned = PinnedHeight(); shown->top() < pinned)
      SetTop(FScroll.PosWithPointAt(block, lineTop, pinned));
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
    const qreal head = Pinned().HeightOver(block);
    const qreal lineHeight = caret.bottom() - lineTop;
    const qreal at = std::max(0.0, std::min(head + kContextLines * LineStep(), height - lineHeight));
    SetTop(FScroll.PosWithPointAt(block, lineTop, at));
  }
  ShowColumn(caret.left());
}

void TRichView::ShowColumn(qreal left) {
  const qreal x = left + FLeft;
  QScrollBar* h = horizontalScrollBar();
  if (x < h->value()) h->setValue(static_cast<int>(x) - kMargin);
  else if (x + kMargin > h->value() + viewport()->width())
    h->setValue(static_cast<int>(x) + kMargin - viewport()->width());
  viewport()->update();
}

// Clamps both ends to the text but keeps their order, so the anchor may lie after the caret. It
// does not scroll; callers wanting that call ScrollToSelection next.
void TRichView::Select(std::uint32_t anchor, std::uint32_t caret) {
  const std::uint32_t size = static_cast<std::uint32_t>(Text().size());
  FAnchor = std::min(anchor, size);
  FCaret = std::min(caret, size);
  SelectionChanged();
}

void TRichView::SelectAll() { Select(0, static_cast<std::uint32_t>(Text().size())); }

QString TRichView::SelectedText() const { return Text().mid(SelectionStart(), SelectionEnd() - SelectionStart()); }

void TRichView::Copy() const {
  if (SelectionStart() != SelectionEnd() && FCopier) FCopier(*this, QClipboard::Clipboard);
}

void TRichView::SetHideSelection(bool hide) {
  FHideSelection = hide;
  viewport()->update();
}

// While hiding is on, the selection shows only with focus; the focus events repaint for that
// reason.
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
  FScroll.ScaleOffset(zoom / FZoom);
  FZoom = zoom;
  Relayout();
}

void TRichView::SelectionChanged() {
  FGoalX.reset();
  viewport()->update();
  emit SelectionMoved();
}

void TRichView::PaintBlocks(QPainter& painter, const QRectF& clip, const TSelectionPaint& selection) {
  const QColor textColor = palette().color(QPalette::Text);
  const std::size_t count = FBlocks.Size();
  const TScrollModel::TPos top = FScroll.Top();
  qreal y = -top.Offset;
  for (std::size_t b = top.Block; b < count && y < viewport()->height(); ++b) {
    const TBlockLayout& layout = FCache.At(b);
    if (y + layout.Height() > clip.top() && y < clip.bottom()) {
      painter.setPen(textColor);
      layout.Draw(painter, QPointF(FLeft - ScrollLeft(), y), selection, clip);
    }
    y += layout.Height();
  }
  const TPinnedHeaders::TBand band = PinnedBand();
  if (band.Shown) {
    const QRectF area(0, 0, viewport()->width(), band.Bottom());
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, viewport()->palette().color(viewport()->backgroundRole()));
    qreal rowTop = band.Top;
    for (std::size_t b = band.First; b < band.HeadEnd; ++b) {
      const TBlockLayout& layout = FCache.At(b);
      painter.setPen(textColor);
      layout.Draw(painter, QPointF(FLeft - ScrollLeft(), rowTop), selection, area);
      rowTop += layout.Height();
    }
    painter.restore();
  }
  if (hasFocus() && FAnchor == FCaret) {
    const std::optional<QRectF> caret = PositionRect(FCaret);
    if (caret && caret->top() >= band.Bottom())
      painter.fillRect(QRectF(std::floor(caret->left()), caret->top(), 1, caret->height()), textColor);
  }
}

void TRichView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  TSelectionPaint selection;
  if (SelectionShown()) {
    selection.Start = SelectionStart();
    selection.End = SelectionEnd();
  }
  selection.Background = palette().color(QPalette::Active, QPalette::Highlight);
  selection.Foreground = palette().color(QPalette::Active, QPalette::HighlightedText);
  selection.WholeCells = CrossesCells(FDocument, SelectionStart(), SelectionEnd());
  PaintBlocks(painter, event->rect(), selection);
  if (const std::uint32_t notes = FDocument.NotesStart(); notes != TRichDocument::kNoNotes) {
    if (const std::optional<QRectF> line = PositionRect(notes))
      TNoteLinks::PaintRule(painter, *line, FZoom, palette().color(QPalette::Text));
  }
}

void TRichView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (LayoutWidth() != FCache.Width()) {
    Relayout();
  } else {
    FScroll.Relaid();
    UpdateScrollBars();
  }
}

void TRichView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) Relayout();
}

// The anchor follows the caret unless the selection is being extended. The view has already
// scrolled when SelectionChanged sends its events, so clients asking for the caret's place get the
// new one.
void TRichView::MoveCaret(std::uint32_t pos, bool extend) {
  FCaret = std::min(pos, static_cast<std::uint32_t>(Text().size()));
  if (!extend) FAnchor = FCaret;
  ScrollToCaret();
  SelectionChanged();
}

void TRichView::MoveByPage(int direction, qreal x) {
  ScrollToCaret();
  const std::optional<QRectF> caret = PositionRect(FCaret);
  const TScrollModel::TPos before = FScroll.Top();
  const qreal lineStep = LineStep();
  // Rows that pass under pinned header rows are not seen, so a page is what shows below
  // them, before the page and after it: a page down and one up come back to the same top.
  const qreal pinnedBefore = PinnedHeight();
  const qreal page = std::max(lineStep, viewport()->height() - lineStep - pinnedBefore);
  ScrollByPixels(direction * page);
  if (const qreal grown = PinnedHeight() - pinnedBefore; grown > 0 && page - grown >= lineStep)
    ScrollByPixels(-direction * grown);
  if (FScroll.Top() == before || !caret) {
    FCaret = direction < 0 ? 0 : static_cast<std::uint32_t>(Text().size());
    return;
  }
  // The caret stays where it was in the view, below any header rows pinned there.
  const qreal y = std::max(caret->center().y(), PinnedHeight() + 1);
  FCaret = PositionAt(QPointF(x + kMargin - ScrollLeft(), std::min(y, viewport()->height() - 1.0)));
}

void TRichView::MoveVertically(int direction, bool page, bool extend) {
  const TCaretMotion motion = Motion();
  // A run of moves up and down keeps to the column it began in, as word processors do.
  if (!FGoalX) FGoalX = motion.CaretX(FCaret);
  const qreal goal = *FGoalX;
  if (page) MoveByPage(direction, goal);
  else FCaret = motion.LineUpDown(FCaret, goal, direction);
  if (!extend) FAnchor = FCaret;
  ScrollToCaret();
  SelectionChanged();
  FGoalX = goal;
}

bool TRichView::Zoomed(const QKeyEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier) || (event->modifiers() & Qt::AltModifier)) return false;
  // The keyboard's zoom, beside Ctrl+wheel: "=" is where plus is without Shift.
  switch (event->key()) {
  case Qt::Key_Plus:
  case Qt::Key_Equal: SetZoom(FZoom * kZoomStep); return true;
  case Qt::Key_Minus:
  case Qt::Key_Underscore: SetZoom(FZoom / kZoomStep); return true;
  case Qt::Key_0: SetZoom(1.0); return true;
  default: return false;
  }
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
  if (Zoomed(event)) return;
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const TCaretMotion motion = Motion();
  switch (event->key()) {
  case Qt::Key_Left:
    if (control) MoveCaret(motion.Move(TCaretMove::WordLeft, FCaret), extend);
    else MoveCaret(!extend && FAnchor != FCaret ? SelectionStart() : motion.Move(TCaretMove::Left, FCaret), extend);
    return;
  case Qt::Key_Right:
    if (control) MoveCaret(motion.Move(TCaretMove::WordRight, FCaret), extend);
    else MoveCaret(!extend && FAnchor != FCaret ? SelectionEnd() : motion.Move(TCaretMove::Right, FCaret), extend);
    return;
  case Qt::Key_Up: MoveVertically(-1, false, extend); return;
  case Qt::Key_Down: MoveVertically(1, false, extend); return;
  case Qt::Key_PageUp: MoveVertically(-1, true, extend); return;
  case Qt::Key_PageDown: MoveVertically(1, true, extend); return;
  case Qt::Key_Home:
    MoveCaret(motion.Move(control ? TCaretMove::DocumentStart : TCaretMove::LineStart, FCaret), extend);
    return;
  case Qt::Key_End:
    MoveCaret(motion.Move(control ? TCaretMove::DocumentEnd : TCaretMove::LineEnd, FCaret), extend);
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
  // A note's mark goes to its note, and the note's own mark back.
  const auto rectOf = [this](std::uint32_t at) { return PositionRect(at); };
  if (const auto note = TNoteLinks::At(FDocument, pos, event->position().x(), rectOf);
      note && !third && !(event->modifiers() & Qt::ShiftModifier)) {
    Select(note->Start, note->Start + note->Length);
    ScrollToSelection();
    FDragging = false;
    return;
  }
  if (third && !(event->modifiers() & Qt::ShiftModifier)) {
    std::tie(FAnchor, FCaret) = Motion().ParagraphAt(pos);
    FDragging = false;
    SelectionChanged();
    return;
  }
  FCaret = pos;
  if (!(event->modifiers() & Qt::ShiftModifier)) FAnchor = pos;
  FDragging = true;
  SelectionChanged();
}

// Extends the selection to a point and scrolls when it is outside the view, by its distance from
// the edge. A pointer held still sends no events, so the timer repeats the call with FDragPoint:
// 30 pixels below the view scrolls 30 pixels on each tick.
void TRichView::DragTo(QPointF point) {
  FDragPoint = point;
  const qreal height = viewport()->height();
  if (point.y() < 0) ScrollByPixels(point.y());
  if (point.y() > height) ScrollByPixels(point.y() - height);
  const bool outside = point.y() < 0 || point.y() > height;
  if (outside && !FDragTimer.isActive()) FDragTimer.start(kDragScrollMs, this);
  if (!outside) FDragTimer.stop();
  // The caret follows the nearest row inside the view, not text beyond its edge.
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
  if (QGuiApplication::clipboard()->supportsSelection() && FAnchor != FCaret && FCopier)
    FCopier(*this, QClipboard::Selection);
}

void TRichView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == FDragTimer.timerId()) {
    if (FDragging) DragTo(FDragPoint);
    else FDragTimer.stop();
    return;
  }
  QAbstractScrollArea::timerEvent(event);
}

void TRichView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  std::tie(FAnchor, FCaret) = Motion().WordAt(PositionAt(event->position()));
  SelectionChanged();
  FDragging = false;
  FDoubleClickPoint = event->position();
  FDoubleClickTime.start();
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
    FScroll.ScrollByLines(-lines);
    SyncVerticalBar();
    viewport()->update();
  }
  if (steps.x() != 0)
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                    steps.x() / 120 * kWheelLines * static_cast<int>(LineStep()));
  event->accept();
}

void TRichView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The caret, and a selection hidden without focus, have to appear now.
  viewport()->update();
}

void TRichView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  // Repaints to take the caret away, and the selection too if it is to be hidden without focus.
  viewport()->update();
}
