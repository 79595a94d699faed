/*
 * Splits the bytes gathered by Append into words at white space and reads a SYMBOL field's
 * character, fonts and size from them; other switches are passed over.
 */
#include "rtf/TRtfFieldInstruction.h"

#include <algorithm>

std::optional<TRtfSymbolField> TRtfFieldInstruction::Symbol() const {
  const QStringList parts = QString::fromLatin1(FBytes).simplified().split(u' ');
  if (parts.size() < 2 || parts[0].compare(u"SYMBOL", Qt::CaseInsensitive) != 0) return std::nullopt;
  bool ok = false;
  // Base 0 takes decimal and 0x forms alike: 183 and 0xB7 are one code.
  const std::uint32_t code = parts[1].toUInt(&ok, 0);
  if (!ok || code == 0 || code > 0x10FFFF) return std::nullopt;
  TRtfSymbolField field;
  field.Code = code;
  for (qsizetype i = 2; i < parts.size(); ++i) {
    if (parts[i].compare(u"\\f", Qt::CaseInsensitive) == 0 && i + 1 < parts.size()) {
      // The font's name, quoted when it has spaces.
      QString name = parts[++i];
      // The split broke a quoted name at its spaces: "Times New Roman" is joined again from three
      // words.
      while (name.startsWith(u'"') && !(name.size() > 1 && name.endsWith(u'"')) && i + 1 < parts.size())
        name += u' ' + parts[++i];
      name.remove(u'"');
      field.Fonts.push_back(name);
    } else if (parts[i].compare(u"\\s", Qt::CaseInsensitive) == 0 && i + 1 < parts.size()) {
      field.HalfPoints = static_cast<std::uint16_t>(std::clamp(parts[++i].toInt() * 2, 0, 0xFFFF));
    }
  }
  return field;
}
