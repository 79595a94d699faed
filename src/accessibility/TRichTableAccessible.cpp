/*
 * Presents the tables of a rich text view, and the cells in them, to the platform's accessibility
 * layer. Both interfaces store only indices, a guarded pointer to the view and the document serial
 * read at construction; text, spans and places are looked up again on every call. Once the view is
 * gone or its serial differs, isValid turns false and lookups give null, empty or zero results. A
 * table asks the view's own accessible interface for its cells, and a cell asks the same interface
 * for its table.
 */
#include "accessibility/TRichTableAccessible.h"

#include "accessibility/TRichViewAccessible.h"
#include "document/DocumentQueries.h"
#include "richtext/TRichView.h"

#include <QWindow>

namespace {

// A file may mark any number of rows as header rows; a column is named by its first few.
constexpr std::uint32_t kMaxHeaderCells = 8;
// A name is read aloud: a paragraph above a table longer than this is no title.
constexpr std::uint32_t kMaxNameLength = 200;

// The result points into the view's own table list, so callers use it within one call and do not
// store it.
const TTableMap::TTable* SpanOf(const TRichView* view, int table) {
  if (!view || table < 0 || static_cast<std::size_t>(table) >= view->Tables().All().size()) return nullptr;
  return &view->Tables().All()[static_cast<std::size_t>(table)];
}

// Each table row is one document block, so row 2 of a table whose First is 10 is block 12. The row
// is not range-checked here; Extent does that before calling.
const TRow* RowOf(const TRichView* view, const TTableMap::TTable& span, int row) {
  const TRichDocument& doc = view->Document();
  return RowOf(doc, doc.Blocks()[span.First + static_cast<std::size_t>(row)]);
}

QWindow* WindowOf(const TRichView* view) { return view && view->window() ? view->window()->windowHandle() : nullptr; }

// Only the two end positions are measured and their rectangles united. If the end has no rectangle
// the first stands alone; if the start has none the result is empty. The size is raised to at
// least 1 by 1, so an empty cell still has a place on screen.
QRect GlobalRect(TRichView* view, std::uint32_t start, std::uint32_t end) {
  const std::optional<QRectF> first = view->PositionRect(start);
  if (!first) return QRect();
  QRectF rect = *first;
  if (const std::optional<QRectF> last = view->PositionRect(end)) rect = rect.united(*last);
  return QRect(view->viewport()->mapToGlobal(rect.topLeft().toPoint()), rect.size().toSize().expandedTo(QSize(1, 1)));
}

}  // namespace

// The view must not be null, as its serial is read at once.
TRichTableAccessible::TRichTableAccessible(TRichView* view, int table)
    : FView(view),
      FSerial(view->DocumentSerial()),
      FTable(table) {}

// Null when the view has been destroyed or its interface is of another class, so callers test the
// result.
TRichViewAccessible* TRichTableAccessible::ViewInterface() const {
  return FView ? dynamic_cast<TRichViewAccessible*>(QAccessible::queryAccessibleInterface(FView.data())) : nullptr;
}

bool TRichTableAccessible::isValid() const {
  return FView && FView->DocumentSerial() == FSerial && SpanOf(FView, FTable);
}

QWindow* TRichTableAccessible::window() const { return WindowOf(FView); }

QAccessibleInterface* TRichTableAccessible::parent() const {
  return FView ? QAccessible::queryAccessibleInterface(FView.data()) : nullptr;
}

// First and End bound a half-open range of blocks: First 10 and End 14 make four rows, blocks 10
// to 13.
int TRichTableAccessible::rowCount() const {
  const TTableMap::TTable* span = isValid() ? SpanOf(FView, FTable) : nullptr;
  return span ? static_cast<int>(span->End - span->First) : 0;
}

int TRichTableAccessible::columnCount() const {
  const TTableMap::TTable* span = isValid() ? SpanOf(FView, FTable) : nullptr;
  return span ? static_cast<int>(span->Columns) : 0;
}

QAccessibleInterface* TRichTableAccessible::cellAt(int row, int column) const {
  TRichViewAccessible* view = isValid() ? ViewInterface() : nullptr;
  return view ? view->Cell(FTable, row, column) : nullptr;
}

// Children are the cells row by row, as the grid of the widest row places them.
int TRichTableAccessible::childCount() const {
  // The product is taken in 64 bits and then capped: 100,000 rows by 30,000 columns would overflow
  // an int and is reported as INT_MAX.
  const qint64 count = static_cast<qint64>(rowCount()) * columnCount();
  return static_cast<int>(std::min<qint64>(count, INT_MAX));
}

QAccessibleInterface* TRichTableAccessible::child(int index) const {
  const int columns = columnCount();
  // With 3 columns, index 7 is row 2, column 1; indexOfChild turns that back into 2 * 3 + 1 = 7.
  // Testing columns first also avoids a division by zero on an invalid table.
  return columns > 0 && index >= 0 ? cellAt(index / columns, index % columns) : nullptr;
}

int TRichTableAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const auto* cell = dynamic_cast<const TRichCellAccessible*>(child);
  // The owner is compared by address, so this relies on the view handing out this same object for
  // the table's index.
  if (!cell || !cell->isValid() || cell->table() != this) return -1;
  return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* TRichTableAccessible::childAt(int x, int y) const {
  if (!isValid()) return nullptr;
  const std::uint32_t pos = FView->PositionAt(FView->viewport()->mapFromGlobal(QPoint(x, y)));
  const TTableMap::TCellPos at = FView->Tables().PositionOf(pos);
  // A point can resolve to a position in another table, which is no child of this one.
  return at.Table == FTable ? cellAt(at.Row, at.Column) : nullptr;
}

QString TRichTableAccessible::text(QAccessible::Text type) const {
  const TTableMap::TTable* span = isValid() ? SpanOf(FView, FTable) : nullptr;
  if (!span) return QString();
  if (type == QAccessible::Description) return QStringLiteral("%1 × %2").arg(rowCount()).arg(columnCount());
  if (type != QAccessible::Name) return QString();
  // A table is named by the paragraph above it, its title on the page.
  const TRichDocument& doc = FView->Document();
  // The block above must not itself be a table row, or the last row of a table directly above
  // would be read as this one's title.
  if (span->First > 0 && !RowOf(doc, doc.Blocks()[span->First - 1])) {
    const TBlock& above = doc.Blocks()[span->First - 1];
    // The text is cut before its white space is collapsed, so a paragraph that starts with 200
    // blanks gives an empty name and falls through to the numbered one.
    const QString name = FView->Text().mid(above.Start, std::min(above.Length, kMaxNameLength)).simplified();
    if (!name.isEmpty()) return name;
  }
  return QStringLiteral("Таблица %1").arg(FTable + 1);
}

QRect TRichTableAccessible::rect() const {
  if (!isValid()) return QRect();
  return QRect(FView->viewport()->mapToGlobal(QPoint(0, 0)), FView->viewport()->size());
}

QAccessible::State TRichTableAccessible::state() const {
  QAccessible::State s;
  s.readOnly = true;
  if (!isValid()) s.invalid = true;
  return s;
}

void* TRichTableAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast matters: the result is a void pointer, and the table interface is a second base whose
  // address differs from that of the object's first base.
  return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
}

QString TRichTableAccessible::columnDescription(int column) const {
  // The header rows name the columns, as their caption cells do on paper.
  const TTableMap::TTable* span = isValid() ? SpanOf(FView, FTable) : nullptr;
  if (!span) return QString();
  QStringList names;
  for (std::uint32_t r = 0; r < std::min<std::uint32_t>(span->HeaderRows(), kMaxHeaderCells); ++r)
    if (QAccessibleInterface* cell = cellAt(static_cast<int>(r), column)) names << cell->text(QAccessible::Name);
  return names.join(u' ');
}

int TRichTableAccessible::selectedCellCount() const { return static_cast<int>(selectedCells().size()); }

QList<QAccessibleInterface*> TRichTableAccessible::selectedCells() const {
  if (!isValid()) return {};
  // The caret alone decides, so the list holds one cell at most.
  const TTableMap::TCellPos at = FView->Tables().PositionOf(FView->Caret());
  if (at.Table != FTable) return {};
  QAccessibleInterface* cell = cellAt(at.Row, at.Column);
  return cell ? QList<QAccessibleInterface*>{cell} : QList<QAccessibleInterface*>{};
}

bool TRichTableAccessible::selectRow(int row) {
  const TTableMap::TTable* span = isValid() ? SpanOf(FView, FTable) : nullptr;
  if (!span || row < 0 || row >= rowCount()) return false;
  const TBlock& block = FView->Document().Blocks()[span->First + static_cast<std::size_t>(row)];
  // Selects the row's whole block in the view itself, then scrolls there, so the user sees the
  // change too.
  FView->Select(block.Start, block.Start + block.Length);
  FView->ScrollToSelection();
  return true;
}

TRichCellAccessible::TRichCellAccessible(TRichView* view, int table, int row, int column)
    : FView(view),
      FSerial(view->DocumentSerial()),
      FTable(table),
      FRow(row),
      FColumn(column) {}

TRichViewAccessible* TRichCellAccessible::ViewInterface() const {
  return FView ? dynamic_cast<TRichViewAccessible*>(QAccessible::queryAccessibleInterface(FView.data())) : nullptr;
}

// The one check that all cell queries rest on. The serial is compared first, since the stored
// indices mean nothing in another document. start and end are written only when the result is
// true.
bool TRichCellAccessible::Extent(std::uint32_t& start, std::uint32_t& end) const {
  if (!FView || FView->DocumentSerial() != FSerial) return false;
  const TTableMap::TTable* span = SpanOf(FView, FTable);
  if (!span || FRow < 0 || static_cast<std::size_t>(FRow) >= span->End - span->First) return false;
  const TRow* row = RowOf(FView, *span, FRow);
  // Rows may hold fewer cells than the table has columns: in a row of 2 cells, column 2 is invalid
  // even if the table is 4 wide.
  if (!row || FColumn < 0 || static_cast<std::uint32_t>(FColumn) >= row->CellCount) return false;
  // Cells of all rows lie in one document-wide array: with FirstCell 20, column 2 is cell 22.
  const TCell& cell = FView->Document().Cells()[row->FirstCell + static_cast<std::uint32_t>(FColumn)];
  start = cell.Start;
  end = cell.Start + cell.Length;
  return true;
}

bool TRichCellAccessible::isValid() const {
  std::uint32_t start, end;
  return Extent(start, end);
}

QWindow* TRichCellAccessible::window() const { return WindowOf(FView); }

QAccessibleInterface* TRichCellAccessible::table() const {
  TRichViewAccessible* view = isValid() ? ViewInterface() : nullptr;
  return view ? view->Table(FTable) : nullptr;
}

QAccessibleInterface* TRichCellAccessible::parent() const { return table(); }

QString TRichCellAccessible::text(QAccessible::Text type) const {
  std::uint32_t start, end;
  if ((type != QAccessible::Name && type != QAccessible::Value) || !Extent(start, end)) return QString();
  // Name and value are the same text, with CRLF pairs turned into single line feeds.
  return FView->Text().mid(start, end - start).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QRect TRichCellAccessible::rect() const {
  std::uint32_t start, end;
  return Extent(start, end) ? GlobalRect(FView, start, end) : QRect();
}

bool TRichCellAccessible::isSelected() const {
  std::uint32_t start, end;
  if (!Extent(start, end)) return false;
  const std::uint32_t from = FView->SelectionStart(), to = FView->SelectionEnd();
  // A selection across cells marks each cell it touches, ends included: 40 to 90 takes in cells at
  // 30–45 and 85–95, but not one at 100–110. Otherwise only the caret's cell counts as selected.
  if (CrossesCells(FView->Document(), from, to)) return start <= to && end >= from;
  return FView->Tables().PositionOf(FView->Caret()) == TTableMap::TCellPos{FTable, FRow, FColumn};
}

QAccessible::State TRichCellAccessible::state() const {
  QAccessible::State s;
  // Returning here keeps the lines below from using a view that may be gone.
  if (!isValid()) {
    s.invalid = true;
    return s;
  }
  s.readOnly = true;
  s.focusable = true;
  s.selectable = true;
  s.selected = isSelected();
  // Focus needs both the caret in this cell and keyboard focus in the view; selection does not
  // need the latter.
  s.focused =
      FView->hasFocus() && FView->Tables().PositionOf(FView->Caret()) == TTableMap::TCellPos{FTable, FRow, FColumn};
  return s;
}

void* TRichCellAccessible::interface_cast(QAccessible::InterfaceType type) {
  return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
}

bool TRichCellAccessible::InHeaderRow() const {
  const TTableMap::TTable* span = isValid() ? SpanOf(FView, FTable) : nullptr;
  // A valid cell has a row of zero or more, so the cast to unsigned cannot wrap. With 2 header
  // rows, rows 0 and 1 pass.
  return span && static_cast<std::uint32_t>(FRow) < span->HeaderRows();
}

TCellSpan TRichCellAccessible::Span() const {
  const TTableMap::TTable* span = isValid() ? SpanOf(FView, FTable) : nullptr;
  if (!span) return TCellSpan{};
  // CellSpan takes a block index in the document, not a row of the table, hence the added First.
  return CellSpan(FView->Document(), span->First + static_cast<std::size_t>(FRow), static_cast<std::uint32_t>(FColumn));
}

// The header rows' cells of the column, those of a header row too: a screen reader asks a
// table for a column's header through the cell of its first row, which is one of them.
QList<QAccessibleInterface*> TRichCellAccessible::columnHeaderCells() const {
  QList<QAccessibleInterface*> headers;
  const TTableMap::TTable* span = isValid() ? SpanOf(FView, FTable) : nullptr;
  // The view is left null when there is no span, so the single test below covers both before the
  // loop reads the span.
  TRichViewAccessible* view = span ? ViewInterface() : nullptr;
  if (!view) return headers;
  for (std::uint32_t r = 0; r < std::min<std::uint32_t>(span->HeaderRows(), kMaxHeaderCells); ++r)
    if (QAccessibleInterface* cell = view->Cell(FTable, static_cast<int>(r), FColumn)) headers << cell;
  return headers;
}
