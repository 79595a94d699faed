#pragma once

// The reader's state and class, shared by its files, one a role: the loop,
// the group stack and the dispatch of tokens by destination (TRtfReader.cpp);
// the text written into the document (TRtfReaderOutput.cpp); characters,
// paragraphs and lists, rows, pictures, fields and the header's tables
// (TRtfReader<role>.cpp). Only the reader includes it; the rest of the program
// calls ReadRtf (TRtfReader.h).

#include "codepage/TCodePage.h"
#include "document/TDocumentBuilder.h"
#include "rtf/TRtfColorTable.h"
#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfFieldInstruction.h"
#include "rtf/TRtfFontTable.h"
#include "rtf/TRtfLists.h"
#include "rtf/TRtfNotes.h"
#include "rtf/TRtfParaFormat.h"
#include "rtf/TRtfPicture.h"
#include "rtf/TRtfReader.h"
#include "rtf/TRtfRowDefinition.h"
#include "rtf/TRtfStyleSheet.h"
#include "rtf/TRtfTokenizer.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// RTF's default font size, \fs24: text with no \fs and after \plain.
inline constexpr std::uint16_t kRtfDefaultHalfPoints = 24;

// Where the text of a group goes.
enum class TRtfDest : std::uint8_t {
  Body,           // shown
  FontTable,      // font names
  ColorTable,     // colour entries, separated by ';'
  NestProps,      // a nested row's definition, up to its \nestrow
  Picture,        // a picture's words and its bytes in hex or \bin
  Shape,          // a shape's properties: nothing shows but its text box (\shptxt)
  StyleSheet,     // paragraph styles: their formats are kept, their names not
  Upr,            // the text of \upr written for readers without Unicode: not shown
  FieldInst,      // a field's instruction: kept for the fields the reader carries out
  FontAltName,    // \falt inside a font table entry
  ListTable,      // \listtable and its \list groups
  ListLevel,      // a \listlevel of a list
  LevelText,      // a level's \leveltext
  LevelNumbers,   // a level's \levelnumbers
  ListOverrides,  // \listoverridetable and its \listoverride groups
  OverrideLevel,  // an override's \lfolevel
  Pn,             // a paragraph's \pn group
  PnTextBefore,   // \pntxtb
  PnTextAfter,    // \pntxta
  Count,          // not a destination: how many there are
};

// The properties of the text that a group carries and its closing brace
// restores, as far as the text written needs them.
struct TRtfTextState {
  static constexpr std::uint32_t kNotInterned = 0xFFFFFFFFu;
  TCharFormat Char;
  std::uint32_t CharIndex = kNotInterned;  // Char interned, or kNotInterned
  const TCodePage* Page = nullptr;         // decodes \'hh and text bytes
  TSymbolFont Symbol = TSymbolFont::None;  // the font's codes stand for the characters of its table
  bool Hidden = false;                     // \v
  bool InTable = false;                    // \intbl
  std::uint8_t Nest = 1;                   // \itap: 1 an outer row's cell, 2 a nested row's, ...
  // The depth of the cell the paragraph stands in, 0 outside tables.
  std::uint32_t Depth() const { return InTable ? std::max<std::uint32_t>(1, Nest) : 0; }
  void CharChanged() { CharIndex = kNotInterned; }
};

// The properties a group saves and its closing brace restores.
struct TRtfGroupState {
  TRtfTextState Text;
  std::uint32_t ParaIndex = 0;  // in a saved state: the paragraph format when the group opened
  std::int32_t RtfFont = -1;    // the \f number, -1 for the default font
  std::int32_t Uc = 1;          // bytes of fallback after \uN
  TRtfDest Dest = TRtfDest::Body;
};

class TRtfReader;

// What a destination does with each kind of input; a null entry takes none.
// The one table of these (TRtfReader.cpp) is the reader's whole dispatch by
// destination.
struct TRtfDestination {
  void (TRtfReader::*Text)(const unsigned char* p, const unsigned char* q) = nullptr;  // a run of text bytes
  void (TRtfReader::*Hex)(unsigned char byte) = nullptr;                               // \'hh
  void (TRtfReader::*Escaped)(unsigned char symbol) = nullptr;                         // \\, \{ or \}
  void (TRtfReader::*Symbol)(unsigned char symbol) = nullptr;                          // any other control symbol
  void (TRtfReader::*Word)(const TRtfToken& token) = nullptr;  // a word no kind reads everywhere
  void (TRtfReader::*Close)() = nullptr;                       // one of its groups closes, before the state is restored
  void (TRtfReader::*Leave)() = nullptr;                       // it has been left: the group that began it has closed
};

// Reads groups and destinations: takes the tokenizer's words, symbols and
// text, keeps the group state, hands each input to the handler its
// destination gives, and writes the text into the document being built.
//
// Rich text is read the way word processors read it: a file that ends early
// closes its open groups and shows all the text read so far, the brace that
// closes the outermost group ends the document (what follows it is not part
// of it), groups nested deeper than kMaxGroupDepth are read flat (their braces
// are counted, their state is not saved), bad hex digits and unknown words are
// skipped, \binN skips at most what is left of the file. Only bytes that are
// not rich text at all, those whose first group does not begin with \rtf, are
// an error.
class TRtfReader {
public:
  TRtfReader(QByteArrayView bytes, const TRtfReadOptions& options);

  // Reads the bytes into document; false, leaving it as it was, when they are
  // not rich text.
  bool Run(TRichDocument& document);

private:
  static const std::array<TRtfDestination, static_cast<std::size_t>(TRtfDest::Count)> kDestinations;
  const TRtfDestination& Destination() const { return kDestinations[static_cast<std::size_t>(FState.Dest)]; }

  // The loop's own (TRtfReader.cpp), run on every token and called nowhere
  // else: inline there. Groups, then tokens to their destinations.
  void ReadTokens();
  void ReadGroup(const unsigned char* begin, const unsigned char* end);
  void LeaveGroups();  // back to the document's own group
  inline void OpenGroup();
  inline void CloseGroup();
  inline void PopGroup();
  void SkipGroup();
  inline void ReadText(const unsigned char* p, const unsigned char* q);
  inline void ReadHex(std::int32_t byte);
  inline void ReadSymbol(unsigned char symbol);
  inline void ReadWord(const TRtfToken& token);
  bool ReadAfterStar(const TRtfWordInfo& word) const;
  void BodyWord(const TRtfToken& token);
  void DestinationWord(const TRtfToken& token);
  void UprWord(const TRtfToken& token);
  void ShapeWord(const TRtfToken& token);

  // Characters (TRtfReaderChars.cpp): the text's words, \uN, hex and symbols,
  // and the text they give.
  void BodyText(const unsigned char* p, const unsigned char* q) {
    if (!FState.Text.Hidden) AppendBytes(p, q, FState.Text);
  }
  void BodyHex(unsigned char byte);
  void BodySymbol(unsigned char symbol);
  void DocumentWord(TRtfWordId id, std::int32_t param);
  void TextWord(TRtfWordId id, std::int32_t param);
  void CharWord(TRtfWordId id, std::int32_t param);
  void SetDocumentPage(std::int32_t number);
  void SelectFont(std::int32_t rtfFont);
  // \uN's parameter as a UTF-16 unit: negative ones stand for the upper half.
  static std::int32_t UnicodeOf(std::int32_t param) { return param < 0 ? param + 65536 : param; }
  // The text's format interned. Groups mostly set again the format the text
  // had: the last one interned is compared before the document's table is searched.
  std::uint32_t CharIndex(TRtfTextState& text) {
    if (text.CharIndex == TRtfTextState::kNotInterned) {
      if (!FLastCharValid || !(text.Char == FLastChar)) {
        FLastChar = text.Char;
        FLastCharIndex = FDoc.InternCharFormat(text.Char);
        FLastCharValid = true;
      }
      text.CharIndex = FLastCharIndex;
    }
    return text.CharIndex;
  }
  // A word or symbol between the two bytes of a double-byte character ends it.
  void EndDoubleByte() { FLeadByte = 0; }

  // The text written (TRtfReaderOutput.cpp). A paragraph mark or row end is
  // carried out only when more content follows, so the document's last block
  // has no CR LF after it. Past the text limit nothing more is written.
  void AppendChar(char16_t ch, TRtfTextState& text);
  // A code point, as a surrogate pair past U+FFFF.
  void AppendCodePoint(char32_t code, TRtfTextState& text);
  // Characters the reader makes (a note's mark): all of them, or none past the text limit.
  void AppendChars(QStringView chars, TRtfTextState& text);
  // Bytes of text in the state's code page, as one run.
  void AppendBytes(const unsigned char* p, const unsigned char* q, TRtfTextState& text);
  // One byte of text; on a double-byte page it may be half a character.
  void AppendByte(unsigned char byte, TRtfTextState& text);
  // Bytes written as \'hh, on a single-byte page.
  void AppendDecoded(const unsigned char* bytes, std::size_t count, TRtfTextState& text);
  // Bytes in a symbol font: each the character the font's table gives, or as the page decodes it.
  void AppendSymbolBytes(const unsigned char* p, const unsigned char* q, TRtfTextState& text);
  TRtfTextState SymbolShown(const TRtfTextState& text) const;
  void AppendLabel(QStringView label, TRtfTextState& text);
  bool RoomFor(std::size_t characters);
  void PrepareContent(TRtfTextState& text);
  void FlushPending();
  void EndParagraph(TRtfTextState& text);
  void TableWord(TRtfWordId id, std::int32_t param, TRtfTextState& text);
  TRichDocument FinishDocument();

  // Paragraphs and lists (TRtfReaderParagraphs.cpp): paragraph ends and
  // format words, the list tables' groups and words, and the labels of list
  // paragraphs.
  void BreakWord(TRtfWordId id);
  void ParaWord(TRtfWordId id, std::int32_t param);
  void ListWord(const TRtfWordInfo& word, std::int32_t param);
  void ListGroupWord(TRtfWordId id);
  void ListText(char16_t ch);
  void ListTextBytes(const unsigned char* p, const unsigned char* q);
  void ListTextHex(unsigned char byte);
  void ListTextEscaped(unsigned char symbol);
  void ListTextWord(const TRtfToken& token);
  void LevelNumberHex(unsigned char byte);
  void ListLevelWord(const TRtfToken& token);
  bool NextLabel(TRtfLabel* label);
  // The paragraph is a list's (\ls) or numbered (\pn): it counts, and may get a label.
  bool InList() const { return FParaLs != 0 || FPn.Kind != TRtfParaNumbering::TKind::None; }
  // The first content of a paragraph: a list paragraph may get its label.
  void ParagraphStart(TRtfTextState& text) {
    FAtParagraphStart = false;
    FParaOpen = true;
    if (InList()) LabelParagraph(text);
  }
  void LabelParagraph(TRtfTextState& text);
  // A paragraph's end: one whose label the writer gave still counts, so that
  // the numbers after it follow on.
  void EndListParagraph() {
    if (FParaOpen && !FLabelDone && InList()) NextLabel(nullptr);
    FParaOpen = FLabelDone = FWrittenLabel = false;
    FAtParagraphStart = true;
    FLabelLength = 0;
    FPara.SetLabel(0, TAlign::Left);
  }
  // The format of the paragraph that ends here, its label's extent and alignment in it.
  std::uint32_t EndingParaIndex() {
    if (FNoteRuleSpace) return FirstNoteParaIndex();
    if (FLabelLength != 0)
      FPara.SetLabel(FLabelLength, FParaLs != 0 ? FLists.Align(FParaLs, FParaLevel) : TAlign::Left);
    return FPara.Index(FDoc);
  }
  void EndWrittenLabel();

  // Row definitions and their reuse (TRtfReaderRows.cpp).
  void RowDefWord(TRtfWordId id, std::int32_t param);
  void BorderWord(TRtfWordId id, std::int32_t param);
  void RowDefinition(const TRtfToken& token);
  void WatchRowDefinition(const TRtfToken& token);
  void NestPropsWord(const TRtfToken& token);

  // Pictures (TRtfReaderPictures.cpp).
  void BeginPicture();
  void PictureText(const unsigned char* p, const unsigned char* q);
  void PictureWord(const TRtfToken& token);
  void EndPicture();

  // Footnotes and endnotes (TRtfReaderNotes.cpp): kept where they stand, read after the body.
  void SkipNote();
  void AppendNotes();
  void BeginNote();
  std::uint32_t FirstNoteParaIndex();

  // Fields (TRtfReaderFields.cpp).
  void BeginField();
  void FieldText(const unsigned char* p, const unsigned char* q);
  void FieldByte(unsigned char byte);
  void EndField();
  std::uint16_t FontNamed(const QString& name);

  // The header's tables (TRtfReaderTables.cpp).
  void FontTableText(const unsigned char* p, const unsigned char* q);
  void FontNameByte(unsigned char byte);
  void FontTableWord(const TRtfToken& token);
  void FontTableClose();
  void ResolveDefaultFont();
  void FontAltText(const unsigned char* p, const unsigned char* q);
  void FontAltByte(unsigned char byte);
  void ColorTableText(const unsigned char* p, const unsigned char* q);
  void ColorTableWord(const TRtfToken& token);
  void ColorTableClose();
  void StyleSheetText(const unsigned char* p, const unsigned char* q);
  void StyleSheetWord(const TRtfToken& token);
  void StyleSheetClose();
  void CommitStyle();
  void ApplyStyle(std::int32_t number);

  const TRtfReadOptions FOptions;
  TRtfTokenizer FTokens;
  TDocumentBuilder FDoc;
  TRtfFontTable FFonts;
  TRtfColorTable FColors;
  TRtfStyleSheet FStyles;
  TRtfRowDefinition FRowDef;
  TRtfRowDefinitionRepeat FRowRepeat;
  TRtfRowDefinition FNestedRowDef;  // the definition \nesttableprops gives the nested row it ends

  // Groups.
  TRtfGroupState FState;
  std::vector<TRtfGroupState> FStack;
  bool FStop = false;
  std::int64_t FFlatDepth = 0;  // groups open past kMaxGroupDepth, read flat
  bool FStar = false;           // \* came just before
  std::int64_t FSkipBytes = 0;  // \ucN fallback still to skip

  // Characters and code pages.
  const TCodePage* FDocPage;
  const TCodePage* FPlainPage;  // the page of the default font
  TSymbolFont FPlainSymbol = TSymbolFont::None;
  std::int32_t FDeff = 0;
  TCharFormat FPlainChar;       // the format \plain gives
  unsigned char FLeadByte = 0;  // first byte of a double-byte character
  // The last character format interned: groups mostly set again the format the text had.
  bool FLastCharValid = false;
  TCharFormat FLastChar;
  std::uint32_t FLastCharIndex = 0;

  // Paragraphs and what the last paragraph mark or row end left to do.
  enum class TPending : std::uint8_t {
    None,  // nothing waits
    Par,   // a paragraph end
    Row,   // a row end
  };
  TRtfParaFormat FPara;
  bool FFull = false;  // the text limit is reached
  TPending FPending = TPending::None;
  std::uint32_t FPendingPara = 0;
  std::uint32_t FPendingMark = 0;  // the character format at that paragraph's mark
  std::uint32_t FPendingRow = 0;
  bool FPardSinceCell = false;
  bool FNestTab = false;  // a cell nested too deep to keep has ended: a tab goes before more text

  // Lists: the tables, the paragraph's list and level or \pn, and how far its label is.
  TRtfListTable FLists;
  TRtfParaNumbering FPn;
  TRtfParaNumberCounter FPnCounter;
  std::int32_t FParaLs = 0;
  std::int32_t FParaLevel = 0;
  bool FAtParagraphStart = true;   // the next content first asks for a label
  bool FParaOpen = false;          // the paragraph has begun: it counts when it ends
  bool FWrittenLabel = false;      // the writer gave its label (\listtext, \pntext)
  bool FLabelDone = false;         // its label was made and counted
  std::uint16_t FLabelLength = 0;  // the label's characters, the tab or space after it not counted
  // A written label being read: the depth of its group, where its text began, and
  // the paragraph's list and level, which a \pard in the group ends with it.
  std::size_t FListTextDepth = 0;
  qsizetype FListTextStart = 0;
  std::int32_t FListTextLs = 0, FListTextLevel = 0;
  std::size_t FParaDepth = 1;  // the group depth of the last \pard: the paragraph mark's format is its state
  // The last label's format: the paragraph mark's it was made over, the label's words, the result.
  TCharFormat FLabelBase;
  std::vector<TRtfCharWord> FLabelWords;
  TRtfTextState FLabelText;
  TSymbolFont FLabelSymbol = TSymbolFont::None;  // the symbol font the label's level names

  // Whose border the Border words set: the one named last, of a cell or a paragraph.
  enum class TBorderOwner : std::uint8_t { None, Cell, Para, Unnamed };
  TBorderOwner FBorderOwner = TBorderOwner::None;
  bool FRowNamedOwner = false;  // the row definition being recorded named FBorderOwner

  TRtfNotes FNotes;
  bool FReadingNotes = false;   // the body has ended: the notes kept are read
  QString FNoteMark;            // the mark of the note being read
  bool FNoteRuleSpace = false;  // the notes' first paragraph is still to end: it makes room for their rule
  std::uint32_t FMarkAt = 0;    // the last note mark in the body, from here
  std::uint32_t FMarkEnd = 0;   // to here
  TRtfPicture FPicture;

  // The field being read: its group's depth, where its result began, its instruction.
  std::size_t FFieldDepth = 0;
  qsizetype FFieldTextStart = 0;
  TRtfFieldInstruction FFieldInstruction;
  QHash<QString, std::uint16_t> FFontByName;  // case-folded, the first font of each name
  std::size_t FFontsNamed = 0;                // fonts of the document in FFontByName
};
