#include "richtext/TFontResolver.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

QString Probe(const QString& family) {
  QFont font(family);  // no style hint: with one, the system's metric aliases are skipped
  return QFontInfo(font).family();
}

}  // namespace

QString TFontResolver::Face(const TFontInfo& info) {
  if (!FLoaded) {
    FLoaded = true;
    for (const QString& family : QFontDatabase::families()) FInstalled.insert(family.toLower(), family);
    FDefaultFace = Probe(QStringLiteral("tom3 no such face"));
  }
  for (const QString* name : {&info.Name, &info.AltName}) {
    if (name->isEmpty()) continue;
    const QString face = SystemFace(*name);
    if (!face.isEmpty()) return face;
  }
  return KindFace(info.Family, info.Pitch);
}

QString TFontResolver::SystemFace(const QString& name) {
  const auto installed = FInstalled.constFind(name.toLower());
  if (installed != FInstalled.constEnd()) return *installed;
  const auto asked = FAsked.constFind(name);
  if (asked != FAsked.constEnd()) return *asked;
  // Names already asked still get their kept answer past the limit; a new one counts as not found.
  if (FAsked.size() >= kMaxSystemLookups) return QString();
  QString face = Probe(name);
  // An installed default face asked for by name was already returned above, so this match means
  // nothing was found.
  if (face == FDefaultFace) face.clear();
  FAsked.insert(name, face);
  return face;
}

QString TFontResolver::KindFace(TFontFamily family, TFontPitch pitch) {
  // Fixed pitch outranks family, so all such entries share one key.
  const int key = pitch == TFontPitch::Fixed ? -1 : static_cast<int>(family);
  const auto known = FKinds.constFind(key);
  if (known != FKinds.constEnd()) return *known;
  // The office font of each kind first, for its metrics, then the system's generic face.
  QStringList candidates;
  if (pitch == TFontPitch::Fixed || family == TFontFamily::Modern) candidates = {"Courier New", "monospace"};
  else if (family == TFontFamily::Roman) candidates = {"Times New Roman", "serif"};
  else if (family == TFontFamily::Swiss) candidates = {"Arial", "sans-serif"};
  else if (family == TFontFamily::Script) candidates = {"cursive"};
  else if (family == TFontFamily::Decor) candidates = {"fantasy"};
  else if (family == TFontFamily::Tech) candidates = {"Symbol"};
  QString face;
  for (const QString& candidate : candidates) {
    face = SystemFace(candidate);
    if (!face.isEmpty()) break;
  }
  // SystemFace reports the default face as empty; here the generic name's match is taken even if
  // it is that face.
  if (face.isEmpty() && candidates.size() > 1) face = Probe(candidates.back());
  FKinds.insert(key, face);
  return face;
}
