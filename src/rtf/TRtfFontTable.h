#pragma once

#include "codepage/TCodePage.h"
#include "codepage/TSymbolFonts.h"
#include "document/TDocumentBuilder.h"
#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfLimits.h"

#include <cstdint>
#include <string>
#include <unordered_map>

// The font table of a file's header (\fonttbl): each entry's name, family,
// pitch and code page, added to the document's fonts when the entry ends.

// A font of the font table as the text refers to it by its \f number.
struct TRtfFont {
  std::uint16_t Index = kNoFont;           // into the document's fonts
  const TCodePage* Page = nullptr;         // decodes the text in this font
  TSymbolFont Symbol = TSymbolFont::None;  // a symbol font's codes stand for these characters
};

class TRtfFontTable {
public:
  // An entry begins at \f inside the table.
  void BeginEntry(std::int32_t number);
  // A word of the open entry's properties.
  void EntryWord(TRtfWordId id, std::int32_t param);
  // A text byte in the table; ';' ends the entry.
  void TextByte(unsigned char byte, const TCodePage& documentPage, TDocumentBuilder& doc) {
    if (byte == ';') {
      CommitEntry(documentPage, doc);
    } else {
      AppendName(byte);
    }
  }
  // A byte of the entry's name, written as \'hh or an escaped symbol.
  void AppendName(unsigned char byte) {
    if (FName.size() < kMaxFontNameBytes) FName.push_back(static_cast<char>(byte));
  }
  // A byte of the entry's alternative name (\falt).
  void AppendAltName(unsigned char byte) {
    if (FAltName.size() < kMaxFontNameBytes) FAltName.push_back(static_cast<char>(byte));
  }
  // Keeps the open entry, if any; its name is decoded in the entry's own code page.
  void CommitEntry(const TCodePage& documentPage, TDocumentBuilder& doc);
  // The table's destination begins: an entry left open before it is dropped.
  void DropEntry() { FOpen = false; }

  const TRtfFont* Find(std::int32_t number) const {
    const auto found = FFonts.find(number);
    return found == FFonts.end() ? nullptr : &found->second;
  }

private:
  std::unordered_map<std::int32_t, TRtfFont> FFonts;
  bool FOpen = false;
  std::int32_t FNumber = 0;
  std::int32_t FCharset = 1;
  std::int32_t FCpg = 0;
  TFontFamily FFamily = TFontFamily::Nil;
  TFontPitch FPitch = TFontPitch::Default;
  std::string FName;
  std::string FAltName;
};
