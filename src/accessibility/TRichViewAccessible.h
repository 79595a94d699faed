#pragma once

#include "richtext/TRichView.h"

#include <QAccessibleWidget>

#include <map>
#include <tuple>
#include <vector>

// What a screen reader sees of the view: its text, caret and selection, and its
// tables as tables (children after the view's own widgets).
class TRichViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit TRichViewAccessible(TRichView* view);
  ~TRichViewAccessible() override;

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  // The cell under the caret when it is in a table.
  QAccessibleInterface* focusChild() const override;

  // The interfaces of a table and of its cells, made when first asked for and kept
  // until the document changes; null for one the document does not have.
  QAccessibleInterface* Table(int table) const;
  QAccessibleInterface* Cell(int table, int row, int column) const;

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text type) const override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
  TRichView* View() const;
  // Drops the interfaces made for an earlier document, or too many cells.
  void Forget() const;

  mutable std::uint64_t FSerial = 0;
  mutable std::vector<QAccessible::Id> FTables;  // 0 where none is made yet
  mutable std::map<std::tuple<int, int, int>, QAccessible::Id> FCells;
};

// The interface of the cell at pos, if the view's accessibility has one.
QAccessibleInterface* AccessibleCell(TRichView* view, const TTableMap::TCellPos& pos);
