/*
 * Declares the adapter that presents a TRichView to assistive technology as one read-only text
 * with at most one selection, plus the function that registers it. Registration has to happen
 * before Qt can build adapters for views.
 */
#pragma once

#include <QAccessibleWidget>

class TRichView;

// What a screen reader sees of the view: its text, caret and selection.
class TRichViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit TRichViewAccessible(TRichView* view);

  // Hands out the text interface, through which Qt reaches the offset-based methods below.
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
  // The base class keeps the object as a plain widget; casting it back is valid because the
  // constructor accepts only a TRichView.
  TRichView* View() const;
};

// Registers the interface with Qt's accessibility once per process.
void InstallRichViewAccessibility();
