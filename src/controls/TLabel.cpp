#include "controls/TLabel.h"

#include "controls/TForm.h"

#include <QFontMetrics>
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
  // Some fonts declare an ascent lower than their tallest capitals (the breve of
  // Й rises above it); lower the text so those marks are not cut off at the top.
  const QFontMetrics metrics(Widget()->font());
  const int overshoot = -metrics.tightBoundingRect(Caption()).top() - metrics.ascent();
  Widget()->setContentsMargins(0, std::max(0, overshoot), 0, 0);
  const int needed = Widget()->sizeHint().width();
  Widget()->resize(std::max(FDesignWidth, needed), Widget()->height());
}
