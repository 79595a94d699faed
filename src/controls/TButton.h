#pragma once

#include "controls/TControl.h"

class TForm;

// A push button. Enter and Space click it while it has the focus; it is never a
// default or cancel button, so Enter elsewhere and Esc click nothing.
class TButton : public TControl {
public:
  explicit TButton(TForm* owner);

  QString Caption() const;
  void SetCaption(const QString& caption);
  void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }
  // Clicks the button as the reader would, through the guarded handler.
  void Click();

private:
  TNotifyEvent FOnClick;
};
