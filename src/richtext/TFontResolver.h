#pragma once

#include "document/TRichDocument.h"

#include <QHash>
#include <QString>

// Finds the installed face a document's font entry is drawn in. A named family
// goes through the system's own substitution first, where metric-compatible faces
// stand in for the usual office fonts; only a name that finds nothing falls back
// on \falt and then on the entry's kind and pitch.
class TFontResolver {
public:
  // The face for an entry; empty means the window font's own family.
  QString Face(const TFontInfo& info);

  // Names asked of the system, at most: each costs a font match, and a file of
  // endless distinct names would otherwise pay one per letter.
  static constexpr qsizetype kMaxSystemLookups = 256;

private:
  // The installed face the system gives for a name, or empty when it gives only its default.
  QString SystemFace(const QString& name);
  QString KindFace(TFontFamily family, TFontPitch pitch);

  QHash<QString, QString> FInstalled;  // lower-case name to the face's own spelling
  QHash<QString, QString> FAsked;      // name to SystemFace's answer
  QString FDefaultFace;                // what a name nobody has comes out as
  QHash<int, QString> FKinds;
  bool FLoaded = false;
};
