/*
 * Puts a Qt push button behind the TControl interface and passes its clicks to the handler: the
 * widget's clicked signal calls Click, which goes through Application->Dispatch.
 */
#include "controls/TButton.h"

#include "controls/TApplication.h"
#include "controls/TForm.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {

class TPushButton : public QPushButton {
public:
  explicit TPushButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
  }

protected:
  void keyPressEvent(QKeyEvent* event) override {
    // A focused button answers Enter as it does Space.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
      // Repeats of a held key are swallowed, so one press gives one click.
      if (!event->isAutoRepeat()) animateClick();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

}  // namespace

TButton::TButton(TForm* owner) : TControl(new TPushButton(owner->Surface())) {
  QObject::connect(static_cast<QPushButton*>(Widget()), &QPushButton::clicked, [this] { Click(); });
}

QString TButton::Caption() const { return static_cast<QPushButton*>(Widget())->text(); }

void TButton::SetCaption(const QString& caption) { static_cast<QPushButton*>(Widget())->setText(caption); }

// Calls the handler directly: the widget is not pressed and emits no signal.
void TButton::Click() { Application->Dispatch(FOnClick, this); }
