#include "richtext/TFontResolver.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace {

QString Probe(const QString& family) {
  QFont font(family);  // no style hint: with one, the system's metric aliases are skipped
  return QFontInfo(font).family();
}

// Families documents name, with the face of the same widths that stands in for
// each here. Tahoma, Verdana and MS Sans Serif have no such face: they get what
// the office suite draws them in on these machines.
constexpr std::pair<const char16_t*, const char16_t*> kSubstitutes[] = {
    {u"times", u"Liberation Serif"},
    {u"times new roman", u"Liberation Serif"},
    {u"times roman", u"Liberation Serif"},
    {u"tms rmn", u"Liberation Serif"},
    {u"helvetica", u"Liberation Sans"},
    {u"arial", u"Liberation Sans"},
    {u"helv", u"Liberation Sans"},
    {u"courier", u"Liberation Mono"},
    {u"courier new", u"Liberation Mono"},
    {u"calibri", u"Carlito"},
    {u"cambria", u"Caladea"},
    {u"tahoma", u"DejaVu Sans"},
    {u"verdana", u"DejaVu Sans"},
    {u"ms sans serif", u"DejaVu Sans"},
};

bool IsSymbolFace(const QString& face) { return QFontDatabase::writingSystems(face).contains(QFontDatabase::Symbol); }

qint16 Signed16(const QByteArray& table, qsizetype at) {
  return static_cast<qint16>(static_cast<quint8>(table[at]) << 8 | static_cast<quint8>(table[at + 1]));
}

// The single line in font units per em: the hhea table's ascent, descent and line
// gap; the OS/2 table's Windows ascent and descent where hhea has none; its
// typographic ones where the face asks for them (USE_TYPO_METRICS).
qreal TableLine(const QRawFont& raw) {
  const QByteArray hhea = raw.fontTable("hhea");
  const QByteArray os2 = raw.fontTable("OS/2");
  if (hhea.size() < 10 || raw.unitsPerEm() <= 0) return 0;
  qreal ascent = Signed16(hhea, 4), descent = -Signed16(hhea, 6), gap = Signed16(hhea, 8);
  if (os2.size() >= 78) {
    if (ascent == 0 && descent == 0) {
      ascent = static_cast<quint16>(Signed16(os2, 74));
      descent = static_cast<quint16>(Signed16(os2, 76));
      gap = 0;
    }
    const bool useTypo = Signed16(os2, 62) & 0x80;
    if (useTypo && Signed16(os2, 68) >= 0 && Signed16(os2, 70) <= 0) {
      ascent = Signed16(os2, 68);
      descent = -Signed16(os2, 70);
      gap = Signed16(os2, 72);
    }
  }
  return std::max<qreal>(0, ascent + descent + gap) / raw.unitsPerEm();
}

}  // namespace

QString TFontResolver::Substitute(const QString& family) {
  const QString key = family.trimmed().toLower();
  for (const auto& [name, face] : kSubstitutes)
    if (key == QStringView(name)) return QString::fromUtf16(face);
  return {};
}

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
  const QString substitute = Substitute(name);
  if (!substitute.isEmpty()) {
    const auto stand = FInstalled.constFind(substitute.toLower());
    if (stand != FInstalled.constEnd()) return *stand;
  }
  const auto asked = FAsked.constFind(name);
  if (asked != FAsked.constEnd()) return *asked;
  if (FAsked.size() >= kMaxSystemLookups) return QString();
  QString face = Probe(name);
  if (face == FDefaultFace) face.clear();
  FAsked.insert(name, face);
  return face;
}

QString TFontResolver::KindFace(TFontFamily family, TFontPitch pitch) {
  const int key = pitch == TFontPitch::Fixed ? -1 : static_cast<int>(family);
  const auto known = FKinds.constFind(key);
  if (known != FKinds.constEnd()) return *known;
  // The office font of each kind first, for its metrics, then the system's generic face.
  QStringList candidates;
  if (pitch == TFontPitch::Fixed || family == TFontFamily::Modern) candidates = {"Courier New", "monospace"};
  else if (family == TFontFamily::Roman) candidates = {"Times New Roman", "serif"};
  else if (family == TFontFamily::Swiss) candidates = {"Arial", "sans-serif"};
  else if (family == TFontFamily::Script) candidates = {"cursive", "sans-serif"};
  else if (family == TFontFamily::Decor) candidates = {"fantasy", "sans-serif"};
  else if (family == TFontFamily::Tech) candidates = {"Symbol"};
  // A decorative or script title drawn in dingbats is lost: the system's fantasy
  // face may be one, so letters fall to a plain face instead.
  const bool letters = family == TFontFamily::Script || family == TFontFamily::Decor;
  QString face;
  for (const QString& candidate : candidates) {
    face = SystemFace(candidate);
    if (letters && !face.isEmpty() && IsSymbolFace(face)) face.clear();
    if (!face.isEmpty()) break;
  }
  if (face.isEmpty() && candidates.size() > 1) face = Probe(candidates.back());
  FKinds.insert(key, face);
  return face;
}

qreal TFontResolver::SingleLine(const QFont& font) {
  const QFontMetricsF metrics(font);
  return metrics.ascent() + metrics.descent() + LineGap(font);
}

qreal TFontResolver::LineGap(const QFont& font) {
  static QHash<QFont, qreal> gaps;
  const auto known = gaps.constFind(font);
  if (known != gaps.constEnd()) return *known;
  if (gaps.size() >= kMaxLineGaps) gaps.clear();
  const QRawFont raw = QRawFont::fromFont(font);
  qreal gap = 0;
  // Faces without the tables (Type 1) keep Qt's own line; none is made shorter.
  if (const qreal line = raw.isValid() ? TableLine(raw) : 0; line > 0) {
    const QFontMetricsF metrics(font);
    gap = std::max<qreal>(0, line * raw.pixelSize() - metrics.ascent() - metrics.descent());
  }
  gaps.insert(font, gap);
  return gap;
}

qreal TFontResolver::SingleLine(const QTextLayout& layout, const QTextLine& line) {
  const int from = line.textStart(), to = from + line.textLength();
  qreal gap = -1;
  for (const QTextLayout::FormatRange& range : layout.formats()) {
    if (range.start >= to || range.start + range.length <= from) continue;
    gap = std::max(gap, LineGap(range.format.font().resolve(layout.font())));
  }
  if (gap < 0) gap = LineGap(layout.font());
  return line.ascent() + line.descent() + gap;
}
