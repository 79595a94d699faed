#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// What a SYMBOL field asks for: a character, in the fonts it names (the last
// one counts; each is looked up) and at the size it gives.
struct TRtfSymbolField {
  char32_t Code = 0;
  QStringList Fonts;                        // \f "name", in order
  std::optional<std::uint16_t> HalfPoints;  // \s points, doubled
};

// A field's instruction (\fldinst), as far as the fields the reader carries
// out need it. Nothing in it makes the reader open or run anything.
class TRtfFieldInstruction {
public:
  // Bytes kept: the fields carried out have short instructions.
  static constexpr std::size_t kMaxBytes = 256;

  void Clear() { FBytes.clear(); }
  void Append(unsigned char byte) {
    if (FBytes.size() < kMaxBytes) FBytes.push_back(static_cast<char>(byte));
  }
  void Append(const unsigned char* p, const unsigned char* q) {
    for (; p < q && FBytes.size() < kMaxBytes; ++p) FBytes.push_back(static_cast<char>(*p));
  }
  // The SYMBOL field it is, if it is one whose character is a code point.
  std::optional<TRtfSymbolField> Symbol() const;

private:
  std::string FBytes;
};
