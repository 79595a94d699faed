/*
 * Answers modal windows as they open, so that a test opening one goes on. An event filter on the
 * application sees the window shown and queues the answer, which goes to the innermost living
 * watcher through one shared pointer, or fails the running test when that pointer is null.
 * WatchEveryBox must run first: without the filter a watcher notes nothing.
 */
#include "support/TBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Watchers nest like a stack through FOuter, so they must end in the reverse order of their
// creation.
TBoxWatcher* gCurrent = nullptr;

// Sees every window shown. A modal one is answered once its own event loop runs:
// pressing a button from inside show() would end the dialog before exec() waits.
class TModalFilter : public QObject {
public:
  explicit TModalFilter(std::function<void(QWidget*)> answer) : FAnswer(std::move(answer)) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() != QEvent::Show || !object->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow() || !widget->isModal()) return false;
    // The box may close or be destroyed before the timer fires, hence the second look.
    QTimer::singleShot(0, widget, [this, box = QPointer<QWidget>(widget)] {
      if (box && box->isVisible()) FAnswer(box);
    });
    return false;
  }

private:
  std::function<void(QWidget*)> FAnswer;
};

TSeenBox SeenOf(QWidget* box) {
  TSeenBox seen;
  seen.Title = box->windowTitle();
  seen.Modal = box->isModal();
  // For other dialogs Text, Icon and Buttons keep their defaults.
  if (auto* message = qobject_cast<QMessageBox*>(box)) {
    seen.Text = message->text();
    seen.Icon = message->icon();
    for (QAbstractButton* button : message->buttons()) seen.Buttons << button->text();
  }
  return seen;
}

}  // namespace

TBoxWatcher::TBoxWatcher(std::function<void()> onBox) : FOnBox(std::move(onBox)), FOuter(gCurrent) { gCurrent = this; }

TBoxWatcher::~TBoxWatcher() { gCurrent = FOuter; }

void TBoxWatcher::WatchEveryBox() {
  static TModalFilter* filter = nullptr;
  if (filter) return;
  filter = new TModalFilter(&TBoxWatcher::Answer);
  filter->setParent(qApp);
  qApp->installEventFilter(filter);
}

void TBoxWatcher::Answer(QWidget* box) {
  const TSeenBox seen = SeenOf(box);
  if (!gCurrent) {
    const QString what = QStringLiteral("a modal box no test expected: \"%1\": \"%2\"").arg(seen.Title, seen.Text);
    // qFail only records the failure and returns, so the box must still be closed below.
    QTest::qFail(qPrintable(what), __FILE__, __LINE__);
    if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    else box->close();
    return;
  }
  // Noted before onBox runs, so the callback already finds this box in Seen().
  gCurrent->FSeen << seen;
  if (gCurrent->FOnBox) gCurrent->FOnBox();
  auto* message = qobject_cast<QMessageBox*>(box);
  if (message && !message->buttons().isEmpty()) message->buttons().first()->click();
  else if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
  else box->close();
}
