#pragma once

#include "document/TDocumentBuilder.h"
#include "rtf/TRtfColorTable.h"
#include "rtf/TRtfControlWords.h"

#include <cstdint>

// The paragraph format being defined: the words of kind ParaFormat and Border
// that the text and the style sheet give, the tab stop and paragraph border
// they are building, and the format interned once for all the paragraphs and
// groups that share it.
class TRtfParaFormat {
public:
  // A word of kind ParaFormat. \pard makes the format the default one again.
  void Word(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors);
  // A word of kind Border, for the paragraph side named last.
  void BorderWord(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors);

  const TParaFormat& Format() const { return FPara; }
  // The format as defined so far, interned in doc.
  std::uint32_t Index(TDocumentBuilder& doc) {
    if (FIndex == kNotInterned) FIndex = doc.InternParaFormat(FPara);
    return FIndex;
  }
  // Makes an interned format of doc the one being defined (a group's end).
  void Restore(std::uint32_t index, const TDocumentBuilder& doc) {
    if (index == FIndex) return;
    FPara = doc.ParaFormats()[index];
    FIndex = index;
  }
  // The paragraph ending begins with a list label of length characters; 0 none.
  void SetLabel(std::uint16_t length, TAlign align) {
    if (FPara.LabelLength == length && FPara.LabelAlign == align) return;
    FPara.LabelLength = length;
    FPara.LabelAlign = length != 0 ? align : TAlign::Left;
    Changed();
  }
  // A paragraph style (\s), interned at index in doc: its format, under the
  // paragraph's own formats already given since \pard. Word writes \s first;
  // AbiWord writes \qc ... \s46.
  void ApplyStyle(std::uint32_t index, const TDocumentBuilder& doc);
  // More space before the paragraph than it asks for.
  void AddSpaceBefore(std::int32_t twips) {
    FPara.SpaceBefore += twips;
    Changed();
  }
  // A style sheet entry starts from the default format.
  void Reset();
  // A list paragraph without indents of its own takes its level's.
  void ApplyListIndent(std::int32_t left, std::int32_t first);

private:
  static constexpr std::uint32_t kNotInterned = 0xFFFFFFFFu;
  void Changed() { FIndex = kNotInterned; }
  void Pard();
  void AddTab(std::int32_t position);

  TParaFormat FPara;
  std::uint32_t FIndex = 0;  // FPara interned, or kNotInterned; 0 is the default format
  TTabKind FTabKind = TTabKind::Left;
  TTabLeader FTabLeader = TTabLeader::None;
  std::int32_t FDefaultTab = 0;     // \deftab, given to every paragraph format
  TBorder* FSide = nullptr;         // the paragraph border the next Border words set
  bool FBox = false;                // \box: they set all four sides
  std::int32_t FShadeBack = -1;     // \cbpat
  std::int32_t FShadePattern = -1;  // \cfpat
  std::int32_t FShading = 0;        // \shading
};
