#include "controls/TEdit.h"

#include "controls/TForm.h"

#include <QLineEdit>

#include <limits>

TEdit::TEdit(TForm* owner) : TControl(new QLineEdit(owner->Surface())) {
  // Qt's default cap is 32767 characters; the edit must take any query.
  static_cast<QLineEdit*>(Widget())->setMaxLength(std::numeric_limits<int>::max());
}

QString TEdit::Text() const { return static_cast<QLineEdit*>(Widget())->text(); }

void TEdit::SetText(const QString& text) { static_cast<QLineEdit*>(Widget())->setText(text); }

void TEdit::Clear() { static_cast<QLineEdit*>(Widget())->clear(); }
