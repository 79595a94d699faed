#include "accessibility/TViewAccessibility.h"

#include "accessibility/TRichViewAccessible.h"
#include "richtext/TRichView.h"

#include <QAccessible>

namespace {

// A new document is told to screen readers with at most this much of the old and the
// new text: they read the text itself through the text interface, and a whole chapter
// in one event is megabytes over the accessibility bus.
constexpr qsizetype kMaxTextInEvent = 1024;

QAccessibleInterface* RichViewFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TRichView") && object && object->isWidgetType())
    return new TRichViewAccessible(static_cast<TRichView*>(object));
  return nullptr;
}

// Tells assistive technology what the view changes, while one is listening.
class TViewNotifier : public QObject {
public:
  explicit TViewNotifier(TRichView& view) : QObject(&view), FView(view) {
    connect(&view, &TRichView::DocumentReplaced, this, [this](const QString& oldText) { TextReplaced(oldText); });
    connect(&view, &TRichView::SelectionMoved, this, [this] { SelectionMoved(); });
  }

private:
  void TextReplaced(const QString& oldText) {
    FCaretCell = TTableMap::TCellPos{};
    if (!QAccessible::isActive()) return;
    QAccessibleTextUpdateEvent event(&FView, 0, oldText.left(kMaxTextInEvent), FView.Text().left(kMaxTextInEvent));
    QAccessible::updateAccessibility(&event);
  }

  void SelectionMoved() {
    if (!QAccessible::isActive()) return;
    const int caret = static_cast<int>(FView.Caret());
    QAccessibleTextCursorEvent cursor(&FView, caret);
    QAccessible::updateAccessibility(&cursor);
    QAccessibleTextSelectionEvent selection(&FView, static_cast<int>(FView.SelectionStart()),
                                            static_cast<int>(FView.SelectionEnd()));
    selection.setCursorPosition(caret);
    QAccessible::updateAccessibility(&selection);
    // Moving into another cell is told as that cell taking the focus, as in a grid.
    const TTableMap::TCellPos cell = FView.Tables().PositionOf(FView.Caret());
    if (cell == FCaretCell) return;
    FCaretCell = cell;
    if (QAccessibleInterface* focused = AccessibleCell(&FView, cell)) {
      QAccessibleEvent focus(focused, QAccessible::Focus);
      QAccessible::updateAccessibility(&focus);
    } else if (FView.hasFocus()) {
      // Out of the tables, the text itself has the focus again.
      QAccessibleEvent focus(&FView, QAccessible::Focus);
      QAccessible::updateAccessibility(&focus);
    }
  }

  TRichView& FView;
  TTableMap::TCellPos FCaretCell;  // last told
};

}  // namespace

void InstallViewAccessibility(TRichView& view) {
  static const bool installed = [] {
    QAccessible::installFactory(RichViewFactory);
    return true;
  }();
  (void)installed;
  new TViewNotifier(view);
}
