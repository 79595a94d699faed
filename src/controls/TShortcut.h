#pragma once

#include "controls/TControl.h"

#include <QKeySequence>

class QShortcut;
class TForm;

// A key that runs its handler wherever the focus is in the form's window, as a menu
// command's shortcut key does; not while a message box is up.
class TShortcut : public TObject {
public:
  TShortcut(TForm* owner, const QKeySequence& keys);

  void SetOnExecute(TNotifyEvent handler) { FOnExecute = std::move(handler); }

private:
  QShortcut* FShortcut;
  TNotifyEvent FOnExecute;
};
