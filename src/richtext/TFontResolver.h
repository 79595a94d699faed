#pragma once

#include "document/TRichDocument.h"

#include <QFont>
#include <QHash>
#include <QString>

class QTextLayout;
class QTextLine;

// Finds the installed face a document's font entry is drawn in. A family that is
// installed is drawn in itself; one that is missing goes first through our own table
// of metric-compatible faces, then through the system's substitution; only a name
// that finds nothing falls back on \falt and then on the entry's kind and pitch.
class TFontResolver {
public:
  // The face for an entry; empty means the window font's own family.
  QString Face(const TFontInfo& info);

  // Our own stand-in for a family that documents name and these machines lack
  // (Times New Roman: Liberation Serif), empty for a family we have none for.
  static QString Substitute(const QString& family);

  // The face's own single line in pixels, as word processors space lines: the
  // ascent, descent and line gap of its hhea table, or of its OS/2 table where the
  // face asks for those. Qt's ascent and descent alone are 4 % short of it for
  // Liberation Serif; its leading is 18 % too much for Carlito.
  static qreal SingleLine(const QFont& font);
  // A laid-out line's single line: its ascent and descent, with the largest line
  // gap of the fonts it shows below them.
  static qreal SingleLine(const QTextLayout& layout, const QTextLine& line);

  // Names asked of the system, at most: each costs a font match, and a file of
  // endless distinct names would otherwise pay one per letter.
  static constexpr qsizetype kMaxSystemLookups = 256;
  // Faces and sizes whose line gap is kept; a document of endless sizes would
  // otherwise keep one entry per size.
  static constexpr qsizetype kMaxLineGaps = 4096;

private:
  // The installed face the system gives for a name, or empty when it gives only its default.
  QString SystemFace(const QString& name);
  QString KindFace(TFontFamily family, TFontPitch pitch);
  static qreal LineGap(const QFont& font);

  QHash<QString, QString> FInstalled;  // lower-case name to the face's own spelling
  QHash<QString, QString> FAsked;      // name to SystemFace's answer
  QString FDefaultFace;                // what a name nobody has comes out as
  QHash<int, QString> FKinds;
  bool FLoaded = false;
};
