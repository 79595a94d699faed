#include "controls/TControl.h"

#include "controls/Platform.h"

#include <QPalette>
#include <QVariant>

int TControl::Left() const {
  const QVariant placed = FWidget->property(kPlacedLeftProperty);
  return placed.isValid() ? placed.toInt() : FWidget->x();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // The property first: the form fits the control when its geometry changes.
  FWidget->setProperty(kPlacedLeftProperty, left);
  FWidget->setGeometry(left, top, width, height);
}

void TControl::SetFontColor(const QColor& color) {
  QPalette palette = FWidget->palette();
  // Widgets read different roles: a label WindowText, a button ButtonText, an edit Text.
  palette.setColor(QPalette::WindowText, color);
  palette.setColor(QPalette::ButtonText, color);
  palette.setColor(QPalette::Text, color);
  FWidget->setPalette(palette);
}

QFont DesignFont(bool bold, bool italic) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  font.setBold(bold);
  font.setItalic(italic);
  // Where Tahoma is missing, prefer a plain sans serif of similar width.
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(DesignFontHinting());
  return font;
}

void TControl::SetAlignClient(bool alignClient) {
  FWidget->setProperty(kAlignClientProperty, alignClient);
  // Fits at once, since the form only applies the property on its next resize.
  if (alignClient && FWidget->parentWidget()) FWidget->setGeometry(FWidget->parentWidget()->rect());
}
