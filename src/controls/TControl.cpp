/*
 * Holds the TControl methods too long for the header and builds the window font.
 */
#include "controls/TControl.h"

#include "controls/Platform.h"

#include <QPalette>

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
