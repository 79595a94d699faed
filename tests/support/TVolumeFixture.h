#pragma once

#include "content/ChapterCatalogue.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

// A working directory holding a small volume: CHAPTERS/da.rtf and one file per
// chapter whose text names the chapter, so a test can tell which file is shown.
class TVolumeFixture {
public:
  TVolumeFixture() : FOldCurrent(QDir::currentPath()) { QDir::setCurrent(FRoot.path()); }
  ~TVolumeFixture() { QDir::setCurrent(FOldCurrent); }
  TVolumeFixture(const TVolumeFixture&) = delete;
  TVolumeFixture& operator=(const TVolumeFixture&) = delete;

  bool Valid() const { return FRoot.isValid() && QDir::currentPath() == QDir(FRoot.path()).canonicalPath(); }
  QString Path(const QString& relative) const { return QDir(FRoot.path()).canonicalPath() + '/' + relative; }

  static QString Marker(int chapter) { return QStringLiteral("chapter-%1-text").arg(chapter + 1); }

  // Writes the priming file and every chapter file under folder.
  void WriteVolume(const QString& folder = QStringLiteral("CHAPTERS")) {
    Write(folder + QStringLiteral("/da.rtf"), "{\\rtf1\\ansi priming file\\par}");
    for (int i = 0; i < kChapterCount; ++i) WriteChapter(i, folder);
  }
  void WriteChapter(int chapter, const QString& folder = QStringLiteral("CHAPTERS")) {
    const QString name = ChapterCatalogue()[static_cast<size_t>(chapter)].FileName.section('\\', 1);
    Write(folder + '/' + name, "{\\rtf1\\ansi " + Marker(chapter).toLatin1() + "\\par second line\\par}");
  }
  void Write(const QString& relative, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(Path(relative)).path());
    QFile file(Path(relative));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }
  void Remove(const QString& relative) { QFile::remove(Path(relative)); }

private:
  QTemporaryDir FRoot;
  QString FOldCurrent;
};
