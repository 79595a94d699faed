#pragma once

#include "document/TRichDocument.h"
#include "codepage/TCodePage.h"
#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfRowDefinition.h"

#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <functional>

// The properties of the text that a group carries and its closing brace
// restores, as far as the builder needs them.
struct TRtfTextState {
  static constexpr std::uint32_t kNotInterned = 0xFFFFFFFFu;
  TCharFormat Char;
  std::uint32_t CharIndex = kNotInterned;  // Char interned, or kNotInterned
  const TCodePage* Page = nullptr;         // decodes \'hh and text bytes
  bool Hidden = false;                     // \v
  bool InTable = false;                    // \intbl
  std::uint8_t Nest = 1;                   // \itap: 1 an outer row's cell, 2 a nested row's, ...
  // The depth of the cell the paragraph stands in, 0 outside tables.
  std::uint32_t Depth() const { return InTable ? std::max<std::uint32_t>(1, Nest) : 0; }
  void CharChanged() { CharIndex = kNotInterned; }
};

// Writes the text read into the document: characters, paragraph and cell
// ends, rows, and the paragraph format being defined. A paragraph mark or row
// end is carried out only when more content follows, so the document's last
// block has no CR LF after it. Past the text limit it writes nothing more and
// reports Full.
class TRtfDocumentBuilder {
public:
  TRtfDocumentBuilder(TRichDocument& doc, TRtfRowDefinition& rowDef, TRtfRowDefinition& nestedRowDef)
      : FDoc(doc),
        FRowDef(rowDef),
        FNestedRowDef(nestedRowDef) {}

  TRichDocument& Document() { return FDoc; }
  bool Full() const { return FFull; }

  // Text.
  void AppendChar(char16_t ch, TRtfTextState& text);
  // Characters the reader makes (a note's mark): all of them, or none past the text limit.
  void AppendChars(QStringView chars, TRtfTextState& text);
  // Bytes of text in the state's code page, as one run.
  void AppendBytes(const unsigned char* p, const unsigned char* q, TRtfTextState& text);
  // One byte of text; on a double-byte page it may be half a character.
  void AppendByte(unsigned char byte, TRtfTextState& text);
  // Bytes written as \'hh, on a single-byte page.
  void AppendDecoded(const unsigned char* bytes, std::size_t count, TRtfTextState& text);
  // A word or symbol between the two bytes of a double-byte character ends it.
  void EndDoubleByte() { FLeadByte = 0; }

  // Paragraphs and tables.
  void EndParagraph(TRtfTextState& text);
  void TableWord(TRtfWordId id, std::int32_t param, TRtfTextState& text);
  void ParaWord(TRtfWordId id, std::int32_t param, TRtfTextState& text, const TRtfColorTable& colors);
  // A word of kind Border, for the paragraph side named last.
  void BorderWord(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors);
  // A picture: its object character, in the text's format.
  void AppendPicture(const TPicture& picture, QByteArrayView bytes, TRtfTextState& text);

  // The paragraph format being defined, interned.
  std::uint32_t ParaIndex() {
    if (FParaIndex == kNotInterned) FParaIndex = FDoc.InternParaFormat(FPara);
    return FParaIndex;
  }
  // Makes an interned paragraph format the one being defined (a group's end,
  // a paragraph style).
  void RestorePara(std::uint32_t index) {
    if (index == FParaIndex) return;
    FPara = FDoc.ParaFormats()[index];
    FParaIndex = index;
  }
  // A paragraph style (\s) at index: its format, under the paragraph's own formats
  // already given since \pard. Word writes \s first; AbiWord writes \qc ... \s46.
  void ApplyParaStyle(std::uint32_t index);
  // A style sheet entry starts from the default paragraph format.
  void ResetPara() {
    FPara = TParaFormat{};
    FPara.DefaultTab = FDefaultTab;
    FParaIndex = kNotInterned;
  }
  std::uint32_t CharIndex(TRtfTextState& text) {
    if (text.CharIndex == TRtfTextState::kNotInterned) {
      // Groups mostly set again the format the text had: the last one interned
      // is compared before the document's table is searched.
      if (!FLastCharValid || !(text.Char == FLastChar)) {
        FLastChar = text.Char;
        FLastCharIndex = FDoc.InternCharFormat(text.Char);
        FLastCharValid = true;
      }
      text.CharIndex = FLastCharIndex;
    }
    return text.CharIndex;
  }

  // Closes what is open, once, when the input ends.
  void Finish();

  // Labels of list paragraphs. After ExpectParagraph, the next content (or
  // paragraph end) first calls the hook, which may put a label before it.
  void SetParagraphStartHook(std::function<void(TRtfTextState&)> hook) { FParagraphStart = std::move(hook); }
  void ExpectParagraph() { FAtParagraphStart = true; }
  void AppendLabel(QStringView label, TRtfTextState& text);
  // A list paragraph without indents of its own takes its level's.
  void ApplyListIndent(std::int32_t left, std::int32_t first);

private:
  static constexpr std::uint32_t kNotInterned = 0xFFFFFFFFu;

  // What the last paragraph mark or row end left to do.
  enum class TPending : std::uint8_t {
    None,  // nothing waits
    Par,   // a paragraph end
    Row,   // a row end
  };

  bool RoomFor(std::size_t characters);
  void PrepareContent(TRtfTextState& text);
  void FlushPending();
  void ParaChanged() { FParaIndex = kNotInterned; }

  TRichDocument& FDoc;
  TRtfRowDefinition& FRowDef;
  TRtfRowDefinition& FNestedRowDef;  // read from \nesttableprops
  bool FFull = false;
  unsigned char FLeadByte = 0;  // first byte of a double-byte character
  bool FLastCharValid = false;
  TCharFormat FLastChar;
  std::uint32_t FLastCharIndex = 0;

  TParaFormat FPara;
  std::uint32_t FParaIndex = 0;
  TTabKind FTabKind = TTabKind::Left;
  TTabLeader FTabLeader = TTabLeader::None;
  std::int32_t FDefaultTab = 0;     // \deftab, given to every paragraph format
  TBorder* FParaSide = nullptr;     // the paragraph border the next Border words set
  bool FParaBox = false;            // \box: they set all four sides
  std::int32_t FShadeBack = -1;     // \cbpat
  std::int32_t FShadePattern = -1;  // \cfpat
  std::int32_t FShading = 0;        // \shading
  bool FPardSinceCell = false;
  bool FNestTab = false;  // a cell nested too deep to keep has ended: a tab goes before more text

  std::function<void(TRtfTextState&)> FParagraphStart;
  bool FAtParagraphStart = true;

  TPending FPending = TPending::None;
  std::uint32_t FPendingPara = 0;
  std::uint32_t FPendingRow = 0;
};
