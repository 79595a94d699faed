#pragma once

#include "TControl.h"

class TForm;

// Placeholder: the contents tree control is built by its own change.
class TTreeView : public TControl {
public:
  explicit TTreeView(TForm* owner);
};
