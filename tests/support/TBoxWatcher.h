#pragma once

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What a modal box showed when it opened.
struct TSeenBox {
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QStringList Buttons;
  bool Modal = false;
};

// The one watcher of modal boxes in the window tests. The test main starts it
// before the first test; from then on every modal box is answered from its own
// event loop, so no test waits on a box nobody presses:
// - while a TBoxWatcher lives, the box is noted in Seen(), onBox runs while it is
//   still open, and its first button is pressed, as a person would;
// - while none lives, the box fails the running test at once and is closed.
class TBoxWatcher {
public:
  explicit TBoxWatcher(std::function<void()> onBox = {});
  ~TBoxWatcher();
  TBoxWatcher(const TBoxWatcher&) = delete;
  TBoxWatcher& operator=(const TBoxWatcher&) = delete;

  const QList<TSeenBox>& Seen() const { return FSeen; }

  // Starts watching every modal box of the application; the test main calls it once.
  static void WatchEveryBox();

private:
  static void Answer(QWidget* box);

  std::function<void()> FOnBox;
  QList<TSeenBox> FSeen;
  TBoxWatcher* FOuter;  // the watcher this one hides, answering again once this one ends
};
