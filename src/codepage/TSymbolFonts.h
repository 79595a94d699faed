#pragma once

#include <QStringView>

#include <cstdint>

// The symbol fonts whose codes documents write as bytes: each stands for a
// character Unicode has, shown and searched as that character where the face
// itself is missing.
enum class TSymbolFont : std::uint8_t {
  None,          // not a symbol font we have a table for
  Symbol,        // Greek letters and mathematical signs
  Wingdings,     // office and hand symbols, the usual list bullets
  Wingdings2,    // pens, hands, circled digits, geometric shapes
  Wingdings3,    // arrows and arrowheads
  Webdings,      // pictographs of the web era
  ZapfDingbats,  // the Dingbats block
};

// The tables of the symbol fonts, from their published mappings to Unicode: the
// Unicode Technical Committee's for Wingdings, Wingdings 2 and 3 and Webdings,
// Adobe's for Symbol and Zapf Dingbats (their private-use codes given the
// characters Unicode has since encoded for them).
class TSymbolFonts {
public:
  // The table of a font table entry. The name decides: spaces, hyphens and case
  // aside it must be the font's ("Wingdings 2", "ZapfDingbats"); with \fcharset2 a
  // name that begins with one ("Wingdings-Regular", "SymbolMT") is that font too.
  static TSymbolFont ForFont(QStringView name, std::int32_t charset);
  // The character code stands for in font: code is the font's byte (0x20-0xFF),
  // or the same at U+F020-U+F0FF where Windows puts a symbol font's codes. Zero
  // where the font has nothing there or font is None.
  static char32_t ToUnicode(TSymbolFont font, char32_t code);
};
