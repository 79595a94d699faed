/*
 * Presents a TRichView to Qt's accessibility as a multi-line, read-only text whose tables are
 * extra children. Interfaces for tables and cells are made on demand, registered with QAccessible
 * and remembered by id in FTables and FCells. Table(), Cell() and childCount() run Forget() before
 * they use those caches, so ids from an earlier document are not handed out. The text methods keep
 * nothing of their own: they read and move the view's anchor and caret.
 */
#include "accessibility/TRichViewAccessible.h"

#include "accessibility/TRichTableAccessible.h"
#include "accessibility/TTextAttributes.h"
#include "document/DocumentQueries.h"
#include "richtext/TRichView.h"

#include <algorithm>

TRichViewAccessible::TRichViewAccessible(TRichView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

TRichViewAccessible::~TRichViewAccessible() {
  // Registration gives the interfaces to Qt's cache, so they would outlive this object if their
  // ids were not deleted here.
  for (const auto& [key, id] : FCells) QAccessible::deleteAccessibleInterface(id);
  for (QAccessible::Id id : FTables)
    if (id) QAccessible::deleteAccessibleInterface(id);
}

// A screen reader may walk every cell of a long table; past this many the cells
// made so far are dropped and made again when asked for.
static constexpr std::size_t kMaxCellInterfaces = 4096;

// Runs from const queries, hence the mutable caches. A changed serial drops both cells and tables;
// too many cells drops the cells alone. With 4096 cells held the next one is still made, and the
// call after that clears all 4097. A cell pointer from an earlier call may therefore be dead after
// this.
void TRichViewAccessible::Forget() const {
  const TRichView* view = View();
  const bool stale = FSerial != view->DocumentSerial();
  if (stale || FCells.size() > kMaxCellInterfaces) {
    for (const auto& [key, id] : FCells) QAccessible::deleteAccessibleInterface(id);
    FCells.clear();
  }
  if (stale) {
    for (QAccessible::Id id : FTables)
      if (id) QAccessible::deleteAccessibleInterface(id);
    // One slot for each table of the new document, so a table's number is its index and 0 means
    // not made yet.
    FTables.assign(view->Tables().All().size(), 0);
    FSerial = view->DocumentSerial();
  }
}

QAccessibleInterface* TRichViewAccessible::Table(int table) const {
  Forget();
  if (table < 0 || static_cast<std::size_t>(table) >= FTables.size()) return nullptr;
  // A reference, so that the new id lands in the slot and the next call finds it.
  QAccessible::Id& id = FTables[static_cast<std::size_t>(table)];
  if (!id) id = QAccessible::registerAccessibleInterface(new TRichTableAccessible(View(), table));
  return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* TRichViewAccessible::Cell(int table, int row, int column) const {
  // Has to come before the lookup: the key is only numbers, and (0, 1, 2) could otherwise match a
  // cell of the previous document. It also means the clearing is over before the returned cell is
  // made.
  Forget();
  const std::vector<TTableMap::TTable>& tables = View()->Tables().All();
  if (table < 0 || static_cast<std::size_t>(table) >= tables.size()) return nullptr;
  const TTableMap::TTable& span = tables[static_cast<std::size_t>(table)];
  // Rows count from First and End is exclusive: with First 10 and End 13, rows 0 to 2 pass. The
  // column's upper bound has to wait for the row itself, which carries its own cell count.
  if (row < 0 || static_cast<std::size_t>(row) >= span.End - span.First || column < 0) return nullptr;
  const TRichDocument& doc = View()->Document();
  const TRow* r = RowOf(doc, doc.Blocks()[span.First + static_cast<std::size_t>(row)]);
  if (!r || static_cast<std::uint32_t>(column) >= r->CellCount) return nullptr;
  const auto key = std::make_tuple(table, row, column);
  auto it = FCells.find(key);
  if (it == FCells.end())
    it =
        FCells
            .emplace(key, QAccessible::registerAccessibleInterface(new TRichCellAccessible(View(), table, row, column)))
            .first;
  return QAccessible::accessibleInterface(it->second);
}

int TRichViewAccessible::childCount() const {
  Forget();
  return QAccessibleWidget::childCount() + static_cast<int>(View()->Tables().All().size());
}

// The view's own widgets come first, then the tables: with 2 widgets, index 2 is table 0 and index
// 3 is table 1. An index past the last table gets null from Table().
QAccessibleInterface* TRichViewAccessible::child(int index) const {
  const int widgets = QAccessibleWidget::childCount();
  return index < widgets ? QAccessibleWidget::child(index) : Table(index - widgets);
}

// The inverse of child(), so both must keep the same order. A table interface that is no longer
// valid has no place and gives -1.
int TRichViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
  if (const auto* table = dynamic_cast<const TRichTableAccessible*>(child))
    return table->isValid() ? QAccessibleWidget::childCount() + table->Index() : -1;
  return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* TRichViewAccessible::focusChild() const {
  const TTableMap::TCellPos at = View()->Tables().PositionOf(View()->Caret());
  // Cell() gives null for a position that is not a cell of the document, and the widget's usual
  // answer then stands.
  if (QAccessibleInterface* cell = Cell(at.Table, at.Row, at.Column)) return cell;
  return QAccessibleWidget::focusChild();
}

QAccessibleInterface* AccessibleCell(TRichView* view, const TTableMap::TCellPos& pos) {
  auto* accessible = dynamic_cast<TRichViewAccessible*>(QAccessible::queryAccessibleInterface(view));
  return accessible ? accessible->Cell(pos.Table, pos.Row, pos.Column) : nullptr;
}

// The cast holds because the constructor takes nothing but a TRichView.
TRichView* TRichViewAccessible::View() const { return static_cast<TRichView*>(widget()); }

void* TRichViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast matters: the result travels as void*, so it must already point at the text interface
  // base, which is not at the same address as the QAccessibleWidget base.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TRichViewAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  // The role is EditableText, so this flag is what tells a client that it cannot type here.
  s.readOnly = true;
  s.multiLine = true;
  s.selectableText = true;
  return s;
}

QString TRichViewAccessible::text(QAccessible::Text type) const {
  if (type == QAccessible::Value) return View()->Text();
  return QAccessibleWidget::text(type);
}

void TRichViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || selectionCount() == 0) return;
  *startOffset = static_cast<int>(View()->SelectionStart());
  *endOffset = static_cast<int>(View()->SelectionEnd());
}

// The view has a single anchor and caret pair, so there is one selection or, when the two meet,
// none.
int TRichViewAccessible::selectionCount() const { return View()->Anchor() != View()->Caret() ? 1 : 0; }

// With room for one selection, adding one replaces what was selected.
void TRichViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TRichViewAccessible::removeSelection(int selectionIndex) {
  // Collapses the selection onto the caret, which stays where it is.
  if (selectionIndex == 0) View()->Select(View()->Caret(), View()->Caret());
}

void TRichViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  // The start becomes the anchor and the end the caret. Negative offsets are raised to 0 before
  // the cast, which would turn -1 into 4294967295.
  View()->Select(static_cast<std::uint32_t>(std::max(0, startOffset)),
                 static_cast<std::uint32_t>(std::max(0, endOffset)));
}

int TRichViewAccessible::cursorPosition() const { return static_cast<int>(View()->Caret()); }

void TRichViewAccessible::setCursorPosition(int position) {
  const auto pos = static_cast<std::uint32_t>(std::max(0, position));
  View()->Select(pos, pos);
  // Follows Select(), since it is the new caret that has to be scrolled to.
  View()->ScrollToCaret();
}

QString TRichViewAccessible::text(int startOffset, int endOffset) const {
  const QString& all = View()->Text();
  // The start is clamped first because it is then the lower bound for the end. In a text of 10,
  // (-2, 40) gives all of it, and the reversed (8, 3) becomes (8, 8), an empty string.
  startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
  endOffset = std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
  return all.mid(startOffset, endOffset - startOffset);
}

int TRichViewAccessible::characterCount() const { return static_cast<int>(View()->Text().size()); }

QRect TRichViewAccessible::characterRect(int offset) const {
  const std::optional<QRectF> rect = View()->PositionRect(static_cast<std::uint32_t>(std::max(0, offset)));
  if (!rect) return QRect();
  // Accessibility clients work in screen coordinates, while the view's rectangle is relative to
  // its viewport; offsetAtPoint() maps the other way.
  const QPoint topLeft = View()->viewport()->mapToGlobal(rect->topLeft().toPoint());
  // The cast truncates, so a width of 0.4 would become 0 and make the rectangle empty; at least
  // one pixel is kept.
  return QRect(topLeft, QSize(std::max(1, static_cast<int>(rect->width())), static_cast<int>(rect->height())));
}

int TRichViewAccessible::offsetAtPoint(const QPoint& point) const {
  return static_cast<int>(View()->PositionAt(View()->viewport()->mapFromGlobal(point)));
}

void TRichViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
  TRichView* view = View();
  // Anchor and caret are saved rather than the selection's start and end, so a selection made
  // backwards is restored backwards.
  const std::uint32_t anchor = view->Anchor(), caret = view->Caret();
  // Scroll the end, then the start, into view; the selection itself stays.
  view->Select(static_cast<std::uint32_t>(std::max(0, endIndex)), static_cast<std::uint32_t>(std::max(0, endIndex)));
  view->ScrollToCaret();
  view->Select(static_cast<std::uint32_t>(std::max(0, startIndex)),
               static_cast<std::uint32_t>(std::max(0, startIndex)));
  view->ScrollToCaret();
  view->Select(anchor, caret);
}

QString TRichViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  const TRichView* view = View();
  std::uint32_t start = 0, end = 0;
  // The view's font and text colour go along to stand in for what the document does not set.
  const QString attributes =
      TextAttributes(view->Document(), TTextLook{view->font(), view->palette().color(QPalette::Text)},
                     static_cast<std::uint32_t>(std::max(0, offset)), &start, &end);
  *startOffset = static_cast<int>(start);
  *endOffset = static_cast<int>(end);
  return attributes;
}
