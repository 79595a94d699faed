/*
 * Answers Qt's accessibility queries about the rich text view by passing them on to the view
 * itself; no text, caret or selection is kept here, so each answer reflects the view at the moment
 * of the call. The factory makes the adapter once InstallRichViewAccessibility has registered it.
 * Offsets arrive as signed ints and the view takes unsigned positions, so negatives are raised to
 * 0 before the cast, while the view's Select clamps the upper end.
 */
#include "richtext/TRichViewAccessible.h"

#include "richtext/TRichView.h"

#include <algorithm>

namespace {

QAccessibleInterface* RichViewFactory(const QString& className, QObject* object) {
  // Qt tries a factory with the class names up an object's inheritance chain; null lets it go on
  // looking. The widget check comes before the static_cast, which checks nothing itself.
  if (className == QLatin1String("TRichView") && object && object->isWidgetType())
    return new TRichViewAccessible(static_cast<TRichView*>(object));
  return nullptr;
}

}  // namespace

void InstallRichViewAccessibility() {
  // The static's initializer runs on the first call only, so calling again does not install a
  // second factory.
  static const bool installed = [] {
    QAccessible::installFactory(RichViewFactory);
    return true;
  }();
  (void)installed;
}

TRichViewAccessible::TRichViewAccessible(TRichView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

TRichView* TRichViewAccessible::View() const { return static_cast<TRichView*>(widget()); }

void* TRichViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast to the text base must come before the conversion to void*: that base is the second
  // one, so its address differs from this, and the caller casts the pointer straight back.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TRichViewAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  // Qualifies the EditableText role given in the constructor: the text can be navigated and
  // selected but not changed.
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

int TRichViewAccessible::selectionCount() const { return View()->Anchor() != View()->Caret() ? 1 : 0; }

void TRichViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TRichViewAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) View()->Select(View()->Caret(), View()->Caret());
}

void TRichViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  // A bare cast would turn -1 into 4294967295, which Select would clamp to the end of the text
  // instead of its start. The start becomes the anchor and the end the caret.
  View()->Select(static_cast<std::uint32_t>(std::max(0, startOffset)), static_cast<std::uint32_t>(std::max(0, endOffset)));
}

int TRichViewAccessible::cursorPosition() const { return static_cast<int>(View()->Caret()); }

void TRichViewAccessible::setCursorPosition(int position) {
  const auto pos = static_cast<std::uint32_t>(std::max(0, position));
  View()->Select(pos, pos);
  View()->ScrollToCaret();
}

QString TRichViewAccessible::text(int startOffset, int endOffset) const {
  const QString& all = View()->Text();
  startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
  // The end is clamped against the start already clamped, so the length is never negative: in 10
  // characters, (-2, 50) gives all 10 and (8, 3) gives an empty string.
  endOffset = std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
  return all.mid(startOffset, endOffset - startOffset);
}

int TRichViewAccessible::characterCount() const { return static_cast<int>(View()->Text().size()); }

QRect TRichViewAccessible::characterRect(int offset) const {
  const std::optional<QRectF> rect = View()->PositionRect(static_cast<std::uint32_t>(std::max(0, offset)));
  if (!rect) return QRect();
  const QPoint topLeft = View()->viewport()->mapToGlobal(rect->topLeft().toPoint());
  // Truncation would make a caret 0.5 pixels wide vanish, hence the minimum of 1.
  return QRect(topLeft, QSize(std::max(1, static_cast<int>(rect->width())), static_cast<int>(rect->height())));
}

int TRichViewAccessible::offsetAtPoint(const QPoint& point) const {
  return static_cast<int>(View()->PositionAt(View()->viewport()->mapFromGlobal(point)));
}

void TRichViewAccessible::scrollToSubstring(int startIndex, int endIndex) {
  TRichView* view = View();
  const std::uint32_t anchor = view->Anchor(), caret = view->Caret();
  // Scroll the end, then the start, into view; the selection itself stays.
  view->Select(static_cast<std::uint32_t>(std::max(0, endIndex)), static_cast<std::uint32_t>(std::max(0, endIndex)));
  view->ScrollToCaret();
  // The start goes last so that it is the end in view when the two do not fit together. The final
  // Select does not scroll, so it restores the selection without losing the place.
  view->Select(static_cast<std::uint32_t>(std::max(0, startIndex)), static_cast<std::uint32_t>(std::max(0, startIndex)));
  view->ScrollToCaret();
  view->Select(anchor, caret);
}

QString TRichViewAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset;
  return QString();
}
