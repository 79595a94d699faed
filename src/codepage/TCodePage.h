#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// One Windows or Mac code page as the reader decodes it. Single-byte pages are
// a 256-entry table built once per process; the double-byte pages (932, 936,
// 949, 950 and the Mac pages built on them) add a table of lead/trail pairs,
// also built once, on first use.
class TCodePage {
public:
  // The page for a Windows code page number. Numbers the reader does not know
  // give page 1252, so a file cannot make the cache grow without bound.
  static const TCodePage& ForNumber(std::int32_t number);
  // The page a font's \fcharset selects; DEFAULT_CHARSET (1) and unknown sets
  // give documentPage.
  static const TCodePage& ForCharset(std::int32_t charset, const TCodePage& documentPage);
  // The page of a symbol font (\fcharset2): its bytes read as page 1252's.
  static const TCodePage& Symbol();

  std::int32_t Number() const { return FNumber; }
  bool IsDoubleByte() const { return !FPairs.empty(); }
  // The character of a byte on its own; a lead byte of a double-byte page
  // maps to U+FFFD here.
  char16_t Byte(unsigned char byte) const { return FBytes[byte]; }
  // Each byte on its own through the table, count of them into out: the one
  // place bytes become characters in a single-byte page.
  void DecodeBytes(const unsigned char* bytes, std::size_t count, char16_t* out) const {
    for (std::size_t i = 0; i < count; ++i) out[i] = FBytes[bytes[i]];
  }
  // Bytes with their double-byte pairs, for the short texts of the header.
  QString Decode(std::string_view bytes) const;
  bool IsLeadByte(unsigned char byte) const { return FLead[byte]; }
  // A symbol font's own codes, written as \uN, stand at U+F020-U+F0FF (its byte
  // plus 0xF000, as Windows gives them); read as that byte they are what a
  // written \'hh gives, and the symbol face draws them. Other pages keep them.
  char16_t FromUnicode(char16_t ch) const { return FSymbol && ch >= 0xF020 && ch <= 0xF0FF ? FBytes[ch - 0xF000] : ch; }
  char16_t Pair(unsigned char lead, unsigned char trail) const {
    return FPairs[static_cast<std::size_t>(lead) << 8 | trail];
  }

  explicit TCodePage(std::int32_t number, bool symbol = false);

private:
  std::int32_t FNumber;
  bool FSymbol;
  char16_t FBytes[256];
  bool FLead[256] = {};
  std::vector<char16_t> FPairs;  // 65536 entries for a double-byte page, else empty
};
