#pragma once

#include "TControl.h"

class TForm;

// Placeholder: the rich-text view control is built by its own change.
class TRichEdit : public TControl {
public:
  explicit TRichEdit(TForm* owner);
};
