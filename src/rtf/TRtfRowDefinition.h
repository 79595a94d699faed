#pragma once

#include "document/TDocumentBuilder.h"
#include "rtf/TRtfColorTable.h"
#include "rtf/TRtfControlWords.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Applies a word of kind Border to the border it names.
void ApplyBorderWord(TBorder& border, TRtfWordId id, std::int32_t param, const TRtfColorTable& colors);
// The colour of a shading: background and pattern colour mixed by shading, in
// hundredths of a percent of the pattern; auto colours as white and black.
TColorRef MixShading(TColorRef background, TColorRef pattern, std::int32_t shading);

// Padding given as a value and its unit word (\trpaddl with \trpaddfl, \clpadl
// with \clpadfl): unit 3, twips, gives a padding, and so does a value whose unit is
// never given, as the office suite reads it; any other unit, \clpadf0 too, gives none.
struct TRtfPadding {
  static constexpr std::int32_t kNoUnit = -1;
  std::int32_t Value[4] = {0, 0, 0, 0};  // left, top, right, bottom
  std::int32_t Unit[4] = {kNoUnit, kNoUnit, kNoUnit, kNoUnit};
  bool Given[4] = {false, false, false, false};  // a value was read
  TPadding Resolve() const;
};

// The row and cell definitions being read (\trowd ... \cellx): the format the
// next row ends with. Only the text's words change it; groups do not restore it.
class TRtfRowDefinition {
public:
  // A word of kind RowDef. What it does may depend on nothing but its
  // parameter, the colour table and this definition: a repeated definition is
  // taken instead of read on that ground (TRtfRowDefinitionRepeat).
  void Word(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors);
  // A word of kind Border, for the cell side named last.
  void BorderWord(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors);
  // The row format as defined so far, interned in doc.
  std::uint32_t Index(TDocumentBuilder& doc) {
    if (FIndex == kNotInterned) FIndex = doc.InternRowFormat(FRow);
    return FIndex;
  }

private:
  friend class TRtfRowDefinitionRepeat;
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
  bool FRepeated = false;  // taken from a repeated definition and not changed since
};

// The last row definition read whole, byte for byte, with the row definition
// it gave. Word defines every row anew, twice, and a long table has only two
// or three distinct definitions, while they are most of its bytes: a
// definition that repeats the last one is not read again, its result is taken.
//
// Exactly the same as reading, because a definition is recorded only while
// nothing but row-definition words and unknown words follow \trowd (anything
// else ends it), and those give a row definition that depends on nothing but
// their bytes and the colour table: \trowd resets the rest. The parameters of
// \irowN and \irowbandN, which change row by row, are unknown words and count
// as equal whatever their digits. A recording ends after its last word, and is
// kept only when the byte after it ends a word wherever it stands ('\\', '{',
// '}', CR or LF), so that the same bytes give the same words.
class TRtfRowDefinitionRepeat {
public:
  bool Recording() const { return FRecording; }
  // \trowd from begin to end, read in the text with nothing pending.
  void Start(const unsigned char* begin, const unsigned char* end, std::size_t colorGeneration) {
    FRecording = true;
    FBegin = begin;
    FLast = end;
    FGeneration = colorGeneration;
    FHoles.clear();
  }
  // A row-definition word of the definition ends at end.
  void Word(const unsigned char* end) { FLast = end; }
  // The bytes end while recording: nothing to keep.
  void Abandon() { FRecording = false; }
  // An unknown word of the definition, from begin to end; bytesEnd is where
  // the bytes end.
  void UnknownWord(const unsigned char* begin, const unsigned char* end, const unsigned char* bytesEnd);
  // A token that is not part of the definition has come; the row definition
  // read so far is what the recorded bytes give. mark is a byte of the
  // reader's own state that the definition left behind, kept with it.
  void Stop(const TRtfRowDefinition& result, const unsigned char* bytesEnd, std::uint8_t mark);
  // Where reading goes on when the bytes from the '\\' of a \trowd at p
  // repeat the recorded definition, with result set to its row definition;
  // else nullptr.
  const unsigned char* Match(const unsigned char* p, const unsigned char* end, std::size_t colorGeneration,
                             TRtfRowDefinition& result, std::uint8_t& mark) const;

private:
  struct THole {
    std::uint32_t Offset = 0;  // from FBegin: where a parameter of \irow or \irowband starts
    std::uint32_t Length = 0;  // its sign and digits
  };

  bool FRecording = false;
  const unsigned char* FBegin = nullptr;
  const unsigned char* FLast = nullptr;  // the end of the last word recorded
  std::vector<THole> FHoles;
  std::size_t FGeneration = 0;

  // The definition kept: its bytes, the parameters left out, what it gave.
  bool FKept = false;
  const unsigned char* FKeptBegin = nullptr;
  const unsigned char* FKeptEnd = nullptr;
  std::vector<THole> FKeptHoles;
  std::size_t FKeptGeneration = 0;
  std::uint8_t FKeptMark = 0;
  mutable TRtfRowDefinition FKeptResult;  // learns its interned index from a repeat
};
