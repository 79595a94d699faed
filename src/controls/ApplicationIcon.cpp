#include "controls/ApplicationIcon.h"

#include <QFile>
#include <QString>

QIcon ApplicationIcon() {
  // Each size is drawn for itself, so the window manager and the task bar pick the
  // nearest instead of scaling one picture.
  static constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
  QIcon icon;
  for (const int size : kSizes) {
    const QString path = QStringLiteral(":/icons/tom3-%1.png").arg(size);
    if (QFile::exists(path)) icon.addFile(path, QSize(size, size));
  }
  return icon;
}
