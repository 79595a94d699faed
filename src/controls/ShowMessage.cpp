#include "ShowMessage.h"

#include "TApplication.h"

#include <QMessageBox>
#include <QPushButton>

void ShowMessage(const QString& message) {
  QMessageBox box(QMessageBox::NoIcon, Application ? Application->Title() : QString(), message);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}
