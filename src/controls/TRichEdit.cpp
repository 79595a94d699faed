#include "TRichEdit.h"

#include "TForm.h"

TRichEdit::TRichEdit(TForm* owner) : TControl(new QWidget(owner->Surface())) {}
