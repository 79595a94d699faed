#pragma once

#include "document/DocumentQueries.h"

#include <QAccessible>
#include <QPointer>

#include <cstdint>

class TRichView;
class TRichViewAccessible;

// A table of the view as a screen reader hears it: rows, columns, the header row's
// cells as column headers, and the cell under the caret as its selected cell.
class TRichTableAccessible : public QAccessibleInterface, public QAccessibleTableInterface {
public:
  TRichTableAccessible(TRichView* view, int table);

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int index) const override;
  int childCount() const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QString text(QAccessible::Text type) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Table; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int columnCount() const override;
  int rowCount() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int) const override { return QString(); }
  int selectedCellCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int row) override;
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

  int Index() const { return FTable; }

private:
  TRichViewAccessible* ViewInterface() const;

  QPointer<TRichView> FView;
  std::uint64_t FSerial;  // the document it was made for
  int FTable;
};

// One cell of such a table: its text, place and header cells.
class TRichCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
  TRichCellAccessible(TRichView* view, int table, int row, int column);

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text type) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  // The cells of header rows are heard as the headers of their columns.
  QAccessible::Role role() const override { return InHeaderRow() ? QAccessible::ColumnHeader : QAccessible::Cell; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  bool isSelected() const override;
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  // A file marks header rows only: no cell heads a row.
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return FColumn; }
  int rowIndex() const override { return FRow; }
  int columnExtent() const override { return static_cast<int>(Span().Columns); }
  int rowExtent() const override { return static_cast<int>(Span().Rows); }
  QAccessibleInterface* table() const override;

private:
  bool InHeaderRow() const;
  TCellSpan Span() const;
  // The cell's extent in the text, if the document still has it.
  bool Extent(std::uint32_t& start, std::uint32_t& end) const;
  TRichViewAccessible* ViewInterface() const;

  QPointer<TRichView> FView;
  std::uint64_t FSerial;
  int FTable, FRow, FColumn;
};
