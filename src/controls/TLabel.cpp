#include "TLabel.h"

#include "TForm.h"

#include <QLabel>

#include <algorithm>

TLabel::TLabel(TForm* owner) : TControl(new QLabel(owner->Surface())) {
  auto* label = static_cast<QLabel*>(Widget());
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(false);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->lower();
}

QString TLabel::Caption() const { return static_cast<QLabel*>(Widget())->text(); }

void TLabel::SetCaption(const QString& caption) {
  static_cast<QLabel*>(Widget())->setText(caption);
  FitText();
}

void TLabel::SetFont(const QFont& font) {
  TControl::SetFont(font);
  FitText();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  FDesignWidth = width;
  FitText();
}

void TLabel::FitText() {
  const int needed = Widget()->sizeHint().width();
  Widget()->resize(std::max(FDesignWidth, needed), Widget()->height());
}
