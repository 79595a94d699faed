#include "controls/ShowMessage.h"

#include "controls/Platform.h"
#include "controls/TApplication.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Room the window manager takes beside the title for its icon and buttons.
constexpr int kTitleBarExtra = 110;

}  // namespace

void ShowMessageBox(QMessageBox::Icon icon, const QString& title, const QString& message) {
  QMessageBox box(icon, title, message, QMessageBox::NoButton, nullptr,
                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  // QMessageBox sizes itself to its text; a short text would leave the title cut
  // off, so a spacer as wide as the title bar needs keeps the box wide enough.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int titleBar = QFontMetrics(box.font()).horizontalAdvance(title) + kTitleBarExtra;
    grid->addItem(new QSpacerItem(titleBar, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
  box.winId();
  RequestDialogFrame(&box);
  box.exec();
}

void ShowMessage(const QString& message) {
  ShowMessageBox(QMessageBox::NoIcon, Application ? Application->Title() : QString(), message);
}
