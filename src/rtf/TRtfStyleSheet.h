#pragma once

#include "codepage/TSymbolFonts.h"

#include "codepage/TCodePage.h"
#include "document/TRichDocument.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

// The style sheet of a file's header (\stylesheet): the formats of each
// paragraph style, which \s in the text applies.

// A paragraph style: the formats its entry in the style sheet gives.
struct TRtfStyle {
  TCharFormat Char;
  const TCodePage* Page = nullptr;
  TSymbolFont Symbol = TSymbolFont::None;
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
    FOther = false;
  }
  // \s inside an entry names it; a format word makes it worth keeping.
  void Name(std::int32_t number) {
    FNumber = number;
    FOpen = true;
  }
  void Touch() { FOpen = true; }
  // \cs or \ds: the entry is not a paragraph style, and \s 0 must not take its formats.
  void NotParagraphStyle() { FOther = true; }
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
  bool FOpen = false;   // an entry has begun and is not yet kept
  bool FOther = false;  // the open entry is a character or section style
};
