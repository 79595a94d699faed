#include "controls/HostPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The entry of folder spelled like name but for case; of several, the first in
// name order, so the choice does not depend on the order of the directory.
QString CaseInsensitiveEntry(const QString& folder, const QString& name) {
  const QStringList entries =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  }
  return QString();
}

}  // namespace

QString HostPath(const QString& volumePath) {
  QString resolved = QDir::currentPath();
  bool found = true;
  for (const QString& part : volumePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
    QString next = resolved + QLatin1Char('/') + part;
    if (found && !QFileInfo::exists(next)) {
      const QString entry = CaseInsensitiveEntry(resolved, part);
      if (entry.isEmpty()) {
        // Below a missing folder nothing is looked up; the rest stays as written.
        found = false;
      } else {
        next = resolved + QLatin1Char('/') + entry;
      }
    }
    resolved = std::move(next);
  }
  return QDir::toNativeSeparators(resolved);
}
