#pragma once

#include "document/TRichDocument.h"
#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfHeaderTables.h"

#include <cstdint>

// Applies a word of kind Border to the border it names.
void ApplyBorderWord(TBorder& border, TRtfWordId id, std::int32_t param, const TRtfColorTable& colors);
// The colour of a shading: background and pattern colour mixed by shading, in
// hundredths of a percent of the pattern; auto colours as white and black.
TColorRef MixShading(TColorRef background, TColorRef pattern, std::int32_t shading);

// Padding given as a value and its unit word (\trpaddl with \trpaddfl, \clpadl
// with \clpadfl): only unit 3, twips, gives a padding; 0 means none.
struct TRtfPadding {
  std::int32_t Value[4] = {0, 0, 0, 0};  // left, top, right, bottom
  std::int32_t Unit[4] = {0, 0, 0, 0};
  TPadding Resolve() const;
};

// The row and cell definitions being read (\trowd ... \cellx): the format the
// next row ends with. Only the text's words change it; groups do not restore it.
class TRtfRowDefinition {
public:
  // A word of kind RowDef.
  void Word(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors);
  // A word of kind Border, for the cell side named last.
  void BorderWord(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors);
  // The row format as defined so far, interned in doc.
  std::uint32_t Index(TRichDocument& doc) {
    if (FIndex == kNotInterned) FIndex = doc.InternRowFormat(FRow);
    return FIndex;
  }

private:
  static constexpr std::uint32_t kNotInterned = 0xFFFFFFFFu;
  enum class TSide : std::uint8_t { None, Top, Left, Bottom, Right };

  void ResetCell();
  TBorder* Target();
  TColorRef CellShading(const TRtfColorTable& colors) const;

  TRowFormat FRow;
  TCellFormat FCell;              // the cell being defined, kept at \cellx
  TSide FSide = TSide::None;      // the side a border word applies to
  std::int32_t FPattern = -1;     // \clcfpat
  std::int32_t FBackground = -1;  // \clcbpat
  std::int32_t FShading = 0;      // \clshdng, hundredths of a percent
  TRtfPadding FRowPadding;
  TRtfPadding FCellPadding;
  std::uint32_t FIndex = kNotInterned;
};
