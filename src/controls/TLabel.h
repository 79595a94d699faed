#pragma once

#include "controls/TControl.h"

class TForm;

// Static text drawn on the form's own surface, beneath every other control. It
// sizes itself to its text, never narrower than it was placed, so that a font
// with wider letters than the designed one does not cut the text off.
class TLabel : public TControl {
public:
  explicit TLabel(TForm* owner);

  QString Caption() const;
  void SetCaption(const QString& caption);
  void SetFont(const QFont& font);
  void SetBounds(int left, int top, int width, int height);

private:
  void FitText();

  int FDesignWidth = 0;
};
