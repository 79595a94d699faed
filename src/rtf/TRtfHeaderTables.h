#pragma once

#include "document/TRichDocument.h"
#include "codepage/TCodePage.h"
#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfLimits.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The three tables of a file's header, each read from its destination: fonts
// (\fonttbl), colours (\colortbl) and paragraph styles (\stylesheet).

// A font of the font table as the text refers to it by its \f number.
struct TRtfFont {
  std::uint16_t Index = kNoFont;    // into the document's fonts
  const TCodePage* Page = nullptr;  // decodes the text in this font
};

class TRtfFontTable {
public:
  // An entry begins at \f inside the table.
  void BeginEntry(std::int32_t number);
  // A word of the open entry's properties.
  void EntryWord(TRtfWordId id, std::int32_t param);
  // A text byte in the table; ';' ends the entry.
  void TextByte(unsigned char byte, const TCodePage& documentPage, TRichDocument& doc) {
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
  void CommitEntry(const TCodePage& documentPage, TRichDocument& doc);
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

class TRtfColorTable {
public:
  // The table's destination begins: no entry is open.
  void Begin() { FRed = FGreen = FBlue = -1; }
  void EntryWord(TRtfWordId id, std::int32_t param);
  // ';' ends an entry; one without any colour word is the automatic colour.
  void CommitEntry();
  // At the table's closing brace: an entry without its ';' still counts.
  void End() {
    if (FRed >= 0 || FGreen >= 0 || FBlue >= 0) CommitEntry();
  }
  // The colour of an index into the table; past its end, automatic.
  TColorRef At(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= FColors.size()) return kAutoColor;
    return FColors[static_cast<std::size_t>(index)];
  }
  // Grows with every entry kept: a colour looked up earlier still reads the
  // same while this is unchanged.
  std::size_t Generation() const { return FColors.size(); }

private:
  std::vector<TColorRef> FColors;
  std::int32_t FRed = -1, FGreen = -1, FBlue = -1;
};

// A paragraph style: the formats its entry in the style sheet gives.
struct TRtfStyle {
  TCharFormat Char;
  const TCodePage* Page = nullptr;
  std::uint32_t Para = 0;  // an interned paragraph format
};

class TRtfStyleSheet {
public:
  // The sheet's destination begins at this group depth; its entries are the
  // groups one deeper.
  void Begin(std::size_t depth) { FDepth = depth; }
  bool IsEntryDepth(std::size_t depth) const { return depth == FDepth + 1; }
  // An entry's group opens: style 0 until \s says otherwise.
  void BeginEntry() {
    FNumber = 0;
    FOpen = false;
  }
  // \s inside an entry names it; a format word makes it worth keeping.
  void Name(std::int32_t number) {
    FNumber = number;
    FOpen = true;
  }
  void Touch() { FOpen = true; }
  bool EntryOpen() const { return FOpen; }
  void CommitEntry(const TRtfStyle& style);

  const TRtfStyle* Find(std::int32_t number) const {
    const auto found = FStyles.find(number);
    return found == FStyles.end() ? nullptr : &found->second;
  }

private:
  std::unordered_map<std::int32_t, TRtfStyle> FStyles;
  std::size_t FDepth = 0;
  std::int32_t FNumber = 0;
  bool FOpen = false;  // an entry has begun and is not yet kept
};
