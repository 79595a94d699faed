#pragma once

#include "controls/TControl.h"

class TForm;

// A single-line edit without a length limit.
class TEdit : public TControl {
public:
  explicit TEdit(TForm* owner);

  QString Text() const;
  void SetText(const QString& text);
  void Clear();
};
