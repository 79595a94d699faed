#include "controls/TShortcut.h"

#include "controls/TApplication.h"
#include "controls/TForm.h"

#include <QShortcut>

TShortcut::TShortcut(TForm* owner, const QKeySequence& keys) : FShortcut(new QShortcut(keys, owner->Widget())) {
  FShortcut->setContext(Qt::WindowShortcut);
  // Held down, the key repeats the command no faster than it is pressed.
  FShortcut->setAutoRepeat(false);
  QObject::connect(FShortcut, &QShortcut::activated, FShortcut, [this] { Application->Dispatch(FOnExecute, this); });
}
