#include "rtf/TRtfReader.h"

#include "codepage/TCodePage.h"
#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfDocumentBuilder.h"
#include "rtf/TRtfHeaderTables.h"
#include "rtf/TRtfLimits.h"
#include "rtf/TRtfLists.h"
#include "rtf/TRtfRowDefinition.h"
#include "rtf/TRtfTokenizer.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Rich text is read the way word processors read it and never fails: a file
// that ends early closes its open groups and shows all the text read so far,
// the brace that closes the outermost group ends the document (what follows it
// is not part of it), groups nested deeper than kMaxGroupDepth are read flat
// (their braces are counted, their state is not saved), bad hex digits and
// unknown words are skipped, \binN skips at most what is left of the file.

namespace {

// Where the text of a group goes.
enum class TDest : std::uint8_t {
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
};

// RTF's default font size, \fs24.
constexpr std::uint16_t kDefaultHalfPoints = 24;

// Bytes of a field instruction kept: the fields carried out have short ones.
constexpr std::size_t kMaxFieldInstructionBytes = 256;

// How footnotes and endnotes are numbered: each in its own sequence, from its
// own start, in the format the document asks for (\ftnn..., \aftnn...).
struct TRtfNoteNumbers {
  using TFormat = TRtfNumberStyle;
  TFormat Foot = TFormat::Decimal;
  TFormat End = TFormat::Decimal;
  std::int32_t FootStart = 1;
  std::int32_t EndStart = 1;

  static QString Format(TFormat format, std::int32_t number) {
    return FormatRtfNumber(format, std::clamp(number, 1, 100000));
  }
};

// The properties a group saves and its closing brace restores.
struct TGroupState {
  TRtfTextState Text;
  std::uint32_t ParaIndex = 0;  // in a saved state: the paragraph format when the group opened
  std::int32_t RtfFont = -1;    // the \f number, -1 for the default font
  std::int32_t Uc = 1;          // bytes of fallback after \uN
  TDest Dest = TDest::Body;
};

// Reads groups and destinations: takes the tokenizer's words, symbols and
// text, keeps the group state, and hands each word to the handler of its kind.
class TRtfReader {
public:
  TRtfReader(QByteArrayView bytes, TRichDocument& document, const TRtfReadOptions& options)
      : FOptions(options),
        FTokens(reinterpret_cast<const unsigned char*>(bytes.data()),
                reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size()),
        FDoc(document),
        FBuilder(document, FRowDef, FNestedRowDef),
        FDocPage(&TCodePage::ForNumber(1252)),
        FPlainPage(FDocPage) {
    FState.Text.Page = FDocPage;
    // Text with no \fs is 12 points, as RTF defines it.
    FPlainChar.SizeHalfPoints = kDefaultHalfPoints;
    FState.Text.Char = FPlainChar;
    FStack.reserve(64);
    FBuilder.SetParagraphStartHook([this](TRtfTextState& text) { ParagraphStart(text); });
  }

  bool Run();

private:
  void ReadText(const unsigned char* p, const unsigned char* q);
  void ReadHex(std::int32_t byte);
  void ReadSymbol(unsigned char symbol);
  void ReadWord(const TRtfToken& token);
  void DestinationWord(const TRtfWordInfo& word, std::int32_t param);
  void BodyWord(const TRtfWordInfo& word, std::int32_t param);
  void DocumentWord(TRtfWordId id, std::int32_t param);
  void TextWord(TRtfWordId id, std::int32_t param);
  void CharWord(TRtfWordId id, std::int32_t param);
  void PictureWord(TRtfWordId id, std::int32_t param);
  void PictureHex(const unsigned char* p, const unsigned char* q);
  void EndPicture();
  void SkipGroup();
  void EndField();
  std::uint16_t FontNamed(const QString& name);
  const unsigned char* NextNoteAfter(const unsigned char* p);
  bool IsEndnoteAt(const unsigned char* p);
  void WatchRowDefinition(const TRtfToken& token);
  void ListWord(const TRtfWordInfo& word, std::int32_t param);
  void ListGroupWord(TRtfWordId id);
  void ListText(char16_t ch);
  bool NextLabel(TRtfLabel* label);
  void ParagraphStart(TRtfTextState& text);
  void EndListParagraph();
  void RowDefinition(const TRtfToken& token);

  void OpenGroup();
  void CloseGroup();
  void PopGroup();

  void CommitStyle();
  void ApplyStyle(std::int32_t number);
  void SetDocumentPage(std::int32_t number);
  void SelectFont(std::int32_t rtfFont);
  void ResolveDefaultFont();

  const TRtfReadOptions FOptions;
  TRtfTokenizer FTokens;
  TRichDocument& FDoc;
  TRtfFontTable FFonts;
  TRtfColorTable FColors;
  TRtfStyleSheet FStyles;
  TRtfRowDefinition FRowDef;
  TRtfRowDefinitionRepeat FRowRepeat;
  TRtfRowDefinition FNestedRowDef;  // the definition \nesttableprops gives the nested row it ends
  TRtfDocumentBuilder FBuilder;

  TGroupState FState;
  std::vector<TGroupState> FStack;
  bool FStop = false;
  std::int64_t FFlatDepth = 0;  // groups open past kMaxGroupDepth, read flat
  bool FStar = false;           // \* came just before
  std::int64_t FSkipBytes = 0;  // \ucN fallback still to skip
  std::int32_t FFootnotes = 0;  // footnotes met so far
  std::int32_t FEndnotes = 0;   // endnotes (\footnote\ftnalt) met so far
  TRtfNoteNumbers FNoteNumbers;
  // What the searches ahead for a mark's note saw (NextNoteAfter, IsEndnoteAt).
  const unsigned char* FNoteSearchFrom = nullptr;  // where the last search began
  const unsigned char* FNoteSearched = nullptr;    // bytes before it, from there, hold no note but FNoteAhead
  const unsigned char* FNoteAhead = nullptr;       // the note found, or nullptr
  const unsigned char* FEndnoteAskedAt = nullptr;
  bool FEndnoteAsked = false;
  QHash<QString, std::uint16_t> FFontByName;  // case-folded, the first font of each name
  std::size_t FFontsNamed = 0;                // fonts of the document in FFontByName

  // Lists: the tables, the paragraph's list and level or \pn, and how far its label is.
  TRtfListTable FLists;
  TRtfParaNumbering FPn;
  TRtfParaNumberCounter FPnCounter;
  std::int32_t FParaLs = 0;
  std::int32_t FParaLevel = 0;
  bool FParaOpen = false;      // the paragraph has begun: it counts when it ends
  bool FWrittenLabel = false;  // the writer gave its label (\listtext, \pntext)
  bool FLabelDone = false;     // its label was made and counted
  // The last label's format: the text's it was made over, the label's words, the result.
  TCharFormat FLabelBase;
  std::vector<TRtfCharWord> FLabelWords;
  TRtfTextState FLabelText;
  QString FLabelFont;

  // The field being read: its group's depth, where its result began, its instruction.
  std::size_t FFieldDepth = 0;
  qsizetype FFieldTextStart = 0;
  std::string FFieldInstruction;

  // Whose border the Border words set: the one named last, of a cell or a paragraph.
  enum class TBorderOwner : std::uint8_t { None, Cell, Para, Unnamed };
  TBorderOwner FBorderOwner = TBorderOwner::None;
  bool FRowNamedOwner = false;  // the row definition being recorded named FBorderOwner

  // The picture being read.
  TPicture FPicture;
  std::int32_t FPicW = 0, FPicH = 0, FPicWGoal = 0, FPicHGoal = 0, FPicScaleX = 100, FPicScaleY = 100;
  QByteArray FPictureBytes;
  int FPictureNibble = -1;  // the high half of a hex byte read, or -1
  bool FPictureFull = false;

  const TCodePage* FDocPage;
  const TCodePage* FPlainPage;  // the page of the default font
  std::int32_t FDeff = 0;
  TCharFormat FPlainChar;  // the format \plain gives
};

bool TRtfReader::Run() {
  while (!FStop) {
    const TRtfToken token = FTokens.Next();
    if (FRowRepeat.Recording()) WatchRowDefinition(token);
    switch (token.Type) {
    case TRtfTokenType::End: FStop = true; break;
    case TRtfTokenType::Text: ReadText(token.Begin, token.End); break;
    case TRtfTokenType::Open: OpenGroup(); break;
    case TRtfTokenType::Close: CloseGroup(); break;
    case TRtfTokenType::Word: ReadWord(token); break;
    case TRtfTokenType::Hex: ReadHex(token.Param); break;
    case TRtfTokenType::Symbol: ReadSymbol(static_cast<unsigned char>(token.Param)); break;
    }
    if (FBuilder.Full()) FStop = true;
  }
  // A file that ends inside a picture still shows it where it began.
  if (FState.Dest == TDest::Picture) {
    while (FState.Dest == TDest::Picture && !FStack.empty()) PopGroup();
    EndPicture();
  }
  FBuilder.Finish();
  return true;
}

void TRtfReader::ReadText(const unsigned char* p, const unsigned char* q) {
  if (FSkipBytes > 0) {
    const std::int64_t n = std::min<std::int64_t>(FSkipBytes, q - p);
    FSkipBytes -= n;
    p += n;
  }
  if (p == q) return;
  switch (FState.Dest) {
  case TDest::Body:
    if (!FState.Text.Hidden) FBuilder.AppendBytes(p, q, FState.Text);
    break;
  case TDest::FontTable:
    for (; p < q; ++p) FFonts.TextByte(*p, *FDocPage, FDoc);
    break;
  case TDest::ColorTable:
    for (; p < q; ++p) {
      if (*p == ';') FColors.CommitEntry();
    }
    break;
  case TDest::NestProps:
  case TDest::Upr: break;
  case TDest::FieldInst:
    for (; p < q && FFieldInstruction.size() < kMaxFieldInstructionBytes; ++p)
      FFieldInstruction.push_back(static_cast<char>(*p));
    break;
  case TDest::FontAltName:
    for (; p < q; ++p) FFonts.AppendAltName(*p);
    break;
  case TDest::Picture: PictureHex(p, q); break;
  case TDest::Shape: break;
  case TDest::StyleSheet:
    for (; p < q; ++p) {
      if (*p == ';') CommitStyle();
    }
    break;
  case TDest::LevelText:
  case TDest::PnTextBefore:
  case TDest::PnTextAfter:
    for (; p < q; ++p) {
      if (*p != ';' || FState.Dest != TDest::LevelText) ListText(FState.Text.Page->Byte(*p));
    }
    break;
  case TDest::ListTable:
  case TDest::ListLevel:
  case TDest::LevelNumbers:
  case TDest::ListOverrides:
  case TDest::OverrideLevel:
  case TDest::Pn: break;
  }
}

// A character of a level's text or of a \pn group's text before or after the number.
void TRtfReader::ListText(char16_t ch) {
  if (FState.Dest == TDest::LevelText) FLists.AppendLevelText(ch);
  if (FState.Dest == TDest::PnTextBefore || FState.Dest == TDest::PnTextAfter)
    FPn.AppendText(FState.Dest == TDest::PnTextBefore, ch);
}

void TRtfReader::ReadHex(std::int32_t byte) {
  if (FSkipBytes > 0) {
    --FSkipBytes;
    return;
  }
  if (byte < 0) return;
  if (FState.Dest == TDest::Body) {
    if (FState.Text.Hidden) return;
    if (FState.Text.Page->IsDoubleByte()) {
      FBuilder.AppendByte(static_cast<unsigned char>(byte), FState.Text);
      return;
    }
    unsigned char bytes[256];
    bytes[0] = static_cast<unsigned char>(byte);
    const std::size_t count = 1 + FTokens.TakeHexRun(bytes + 1, std::size(bytes) - 1);
    FBuilder.AppendDecoded(bytes, count, FState.Text);
  } else if (FState.Dest == TDest::FontTable) {
    FFonts.AppendName(static_cast<unsigned char>(byte));
  } else if (FState.Dest == TDest::FontAltName) {
    FFonts.AppendAltName(static_cast<unsigned char>(byte));
  } else if (FState.Dest == TDest::FieldInst && FFieldInstruction.size() < kMaxFieldInstructionBytes) {
    FFieldInstruction.push_back(static_cast<char>(byte));
  } else if (FState.Dest == TDest::LevelNumbers) {
    FLists.AppendLevelNumber(static_cast<std::uint8_t>(byte));
  } else if (FState.Dest == TDest::LevelText || FState.Dest == TDest::PnTextBefore ||
             FState.Dest == TDest::PnTextAfter) {
    ListText(FState.Text.Page->Byte(static_cast<unsigned char>(byte)));
  }
}

void TRtfReader::ReadSymbol(unsigned char symbol) {
  if (FSkipBytes > 0) {
    --FSkipBytes;
    return;
  }
  // An escaped brace or backslash is a text byte, so it may be the trail byte of
  // a double-byte character; any other symbol ends one.
  const bool escaped = symbol == '\\' || symbol == '{' || symbol == '}';
  if (!escaped) FBuilder.EndDoubleByte();
  if (symbol == '*') {
    FStar = true;
    return;
  }
  FStar = false;
  if (FState.Dest != TDest::Body) {
    if (FState.Dest == TDest::FontTable && escaped) FFonts.AppendName(symbol);
    if (FState.Dest == TDest::FieldInst && escaped && FFieldInstruction.size() < kMaxFieldInstructionBytes)
      FFieldInstruction.push_back(static_cast<char>(symbol));
    if (escaped) ListText(symbol);
    return;
  }
  switch (symbol) {
  case '\\':
  case '{':
  case '}':
    if (!FState.Text.Hidden) FBuilder.AppendByte(symbol, FState.Text);
    break;
  case '~':
    if (!FState.Text.Hidden) FBuilder.AppendChar(0x00A0, FState.Text);
    break;
  case '_':
    if (!FState.Text.Hidden) FBuilder.AppendChar(0x2011, FState.Text);
    break;
  case '\r':
  case '\n': FBuilder.EndParagraph(FState.Text); break;
  case '-':
    if (!FState.Text.Hidden) FBuilder.AppendChar(0x00AD, FState.Text);
    break;         // an optional hyphen: the view draws it only at a line break
  default: break;  // \: and \| mark index entries
  }
}

void TRtfReader::ReadWord(const TRtfToken& token) {
  const TRtfWordInfo& word = *token.Word;
  if (word.Kind == TRtfWordKind::Binary) {
    const std::int64_t count =
        std::clamp<std::int64_t>(token.HasParam ? token.Param : 0, 0, FTokens.End() - FTokens.Position());
    if (FState.Dest == TDest::Picture && FSkipBytes == 0 && !FPictureFull) {
      if (FPictureBytes.size() + count <= static_cast<qsizetype>(TRichDocument::kMaxPictureBytes))
        FPictureBytes.append(reinterpret_cast<const char*>(FTokens.Position()), static_cast<qsizetype>(count));
      else FPictureFull = true;
    }
    FTokens.SkipBinary(count);
  }
  if (FSkipBytes > 0) {
    --FSkipBytes;
    return;
  }
  const bool star = FStar;
  FStar = false;
  FBuilder.EndDoubleByte();
  if (word.Kind == TRtfWordKind::Skip ||
      (star && word.Kind != TRtfWordKind::Destination && word.Kind != TRtfWordKind::ListGroup)) {
    if (word.Id == TRtfWordId::Footnote && FState.Dest == TDest::Body) {
      if (IsEndnoteAt(FTokens.Position())) {
        ++FEndnotes;
      } else {
        ++FFootnotes;
      }
    }
    // A destination word outside any group of its own would swallow the whole
    // document; there it is ignored.
    if (FStack.size() > 1) SkipGroup();
    return;
  }
  if (word.Kind == TRtfWordKind::Unknown || word.Kind == TRtfWordKind::Inline) return;
  if (word.Kind == TRtfWordKind::List || word.Kind == TRtfWordKind::ListGroup) {
    ListWord(word, token.Param);
    return;
  }
  if (word.Id == TRtfWordId::TRowD && FState.Dest == TDest::Body) {
    RowDefinition(token);
    return;
  }
  switch (FState.Dest) {
  case TDest::Body: BodyWord(word, token.Param); break;
  case TDest::FontTable:
    if (word.Id == TRtfWordId::F) {
      FFonts.CommitEntry(*FDocPage, FDoc);
      FFonts.BeginEntry(token.Param);
    } else if (word.Id == TRtfWordId::FAlt) {
      if (FStack.size() > 1) FState.Dest = TDest::FontAltName;
    } else if (word.Kind == TRtfWordKind::FontTable) {
      FFonts.EntryWord(word.Id, token.Param);
    }
    break;
  case TDest::ColorTable:
    if (word.Kind == TRtfWordKind::ColorTable) FColors.EntryWord(word.Id, token.Param);
    break;
  case TDest::NestProps:
    // The definition is the row's own, kept apart from the outer rows'. What
    // follows the row's end in the group is text again, as the office suites show it.
    if (word.Kind == TRtfWordKind::RowDef) {
      FNestedRowDef.Word(word.Id, token.Param, FColors);
    } else if (word.Kind == TRtfWordKind::Border) {
      FNestedRowDef.BorderWord(word.Id, token.Param, FColors);
    } else if (word.Id == TRtfWordId::NestRow) {
      FBuilder.TableWord(word.Id, token.Param, FState.Text);
      FState.Dest = TDest::Body;
    }
    break;
  case TDest::Upr:
    // A Unicode reader takes the \ud half and leaves the other.
    if (word.Id == TRtfWordId::Ud) FState.Dest = TDest::Body;
    break;
  case TDest::FieldInst:
  case TDest::FontAltName: break;
  case TDest::Picture:
    if (word.Kind == TRtfWordKind::Picture) PictureWord(word.Id, token.Param);
    break;
  case TDest::Shape:
    // Its pictures show through the shape's result, which follows it.
    if (word.Id == TRtfWordId::ShpTxt) DestinationWord(word, token.Param);
    break;
  case TDest::ListLevel:
    // A level's character format is its label's; its indents, its paragraphs'.
    if (word.Kind == TRtfWordKind::CharFormat) FLists.LevelCharWord(word.Id, token.Param);
    if (word.Id == TRtfWordId::Li || word.Id == TRtfWordId::Lin || word.Id == TRtfWordId::Fi)
      FLists.LevelIndent(word.Id, token.Param);
    break;
  case TDest::LevelText:
  case TDest::PnTextBefore:
  case TDest::PnTextAfter:
    if (word.Id == TRtfWordId::U) {
      const std::int32_t code = token.Param < 0 ? token.Param + 65536 : token.Param;
      if (code >= 0 && code <= 0xFFFF) ListText(static_cast<char16_t>(code));
      FSkipBytes = FState.Uc;
    } else if (word.Id == TRtfWordId::Uc) {
      FState.Uc = std::max(token.Param, 0);
    }
    break;
  case TDest::ListTable:
  case TDest::LevelNumbers:
  case TDest::ListOverrides:
  case TDest::OverrideLevel:
  case TDest::Pn: break;
  case TDest::StyleSheet:
    // Only the formats of a style count; \s names the style being defined.
    if (word.Kind == TRtfWordKind::Style) {
      FStyles.Name(token.Param);
    } else if (word.Kind == TRtfWordKind::CharFormat || word.Kind == TRtfWordKind::ParaFormat ||
               word.Kind == TRtfWordKind::Border) {
      BodyWord(word, token.Param);
      FStyles.Touch();
    }
    break;
  }
}

void TRtfReader::BodyWord(const TRtfWordInfo& word, std::int32_t param) {
  switch (word.Kind) {
  case TRtfWordKind::Unknown:
  case TRtfWordKind::Inline:
  case TRtfWordKind::Binary:
  case TRtfWordKind::Skip:
  case TRtfWordKind::FontTable:
  case TRtfWordKind::ColorTable:
  case TRtfWordKind::List:
  case TRtfWordKind::ListGroup: break;
  case TRtfWordKind::Document: DocumentWord(word.Id, param); break;
  case TRtfWordKind::Text: TextWord(word.Id, param); break;
  case TRtfWordKind::Symbol:
    if (!FState.Text.Hidden) FBuilder.AppendChar(static_cast<char16_t>(param), FState.Text);
    break;
  case TRtfWordKind::Break:
    FBuilder.EndParagraph(FState.Text);
    // A line, page or column break goes on in the same list item.
    if (word.Id == TRtfWordId::Par || word.Id == TRtfWordId::Sect) EndListParagraph();
    break;
  case TRtfWordKind::CharFormat: CharWord(word.Id, param); break;
  case TRtfWordKind::ParaFormat:
    if (word.Id == TRtfWordId::BrdrT || word.Id == TRtfWordId::BrdrL || word.Id == TRtfWordId::BrdrB ||
        word.Id == TRtfWordId::BrdrR || word.Id == TRtfWordId::Box)
      FBorderOwner = TBorderOwner::Para;
    if (word.Id == TRtfWordId::Pard && FState.Dest == TDest::Body) {
      FParaLs = FParaLevel = 0;
      FPn = TRtfParaNumbering{};
    }
    FBuilder.ParaWord(word.Id, param, FState.Text, FColors);
    break;
  case TRtfWordKind::Border:
    if (FBorderOwner == TBorderOwner::Cell) FRowDef.BorderWord(word.Id, param, FColors);
    if (FBorderOwner == TBorderOwner::Para) FBuilder.BorderWord(word.Id, param, FColors);
    break;
  case TRtfWordKind::Picture: break;  // outside a picture: nothing to describe
  case TRtfWordKind::Style: ApplyStyle(param); break;
  case TRtfWordKind::Table:
    FBuilder.TableWord(word.Id, param, FState.Text);
    if (word.Id == TRtfWordId::Cell || word.Id == TRtfWordId::Row || word.Id == TRtfWordId::NestCell ||
        word.Id == TRtfWordId::NestRow)
      EndListParagraph();
    break;
  case TRtfWordKind::RowDef:
    if (word.Id == TRtfWordId::ClBrdrT || word.Id == TRtfWordId::ClBrdrL || word.Id == TRtfWordId::ClBrdrB ||
        word.Id == TRtfWordId::ClBrdrR)
      FBorderOwner = TBorderOwner::Cell;
    else if (word.Id == TRtfWordId::OtherBorder) FBorderOwner = TBorderOwner::None;
    FRowDef.Word(word.Id, param, FColors);
    break;
  case TRtfWordKind::Destination: DestinationWord(word, param); break;
  }
}

void TRtfReader::DestinationWord(const TRtfWordInfo& word, std::int32_t /*param*/) {
  // A destination word outside any group of its own would swallow the whole
  // document; there it is ignored.
  if (FStack.size() <= 1) return;
  // Past the depth limit no group has a state of its own to end a destination
  // with: a destination's group is skipped there, save those read as text.
  if (FFlatDepth > 0 && word.Id != TRtfWordId::FldRslt && word.Id != TRtfWordId::Result) {
    SkipGroup();
    return;
  }
  switch (word.Id) {
  case TRtfWordId::Upr: FState.Dest = TDest::Upr; break;
  case TRtfWordId::Field:
    FFieldDepth = FStack.size();
    FFieldTextStart = FDoc.Text().size();
    FFieldInstruction.clear();
    break;
  case TRtfWordId::FldInst: FState.Dest = TDest::FieldInst; break;
  case TRtfWordId::FontTbl:
    FState.Dest = TDest::FontTable;
    FFonts.DropEntry();
    break;
  case TRtfWordId::ColorTbl:
    FState.Dest = TDest::ColorTable;
    FColors.Begin();
    break;
  case TRtfWordId::NestTableProps: FState.Dest = TDest::NestProps; break;
  case TRtfWordId::ShpInst: FState.Dest = TDest::Shape; break;
  case TRtfWordId::ShpTxt:
    if (FState.Dest == TDest::Shape) FState.Dest = TDest::Body;
    break;
  case TRtfWordId::Pict:
    if (FState.Text.Hidden) {
      SkipGroup();
      break;
    }
    FState.Dest = TDest::Picture;
    FPicture = TPicture{};
    FPicW = FPicH = FPicWGoal = FPicHGoal = 0;
    FPicScaleX = FPicScaleY = 100;
    FPictureBytes.clear();
    FPictureNibble = -1;
    FPictureFull = false;
    break;
  case TRtfWordId::StyleSheet:
    FState.Dest = TDest::StyleSheet;
    FStyles.Begin(FStack.size());
    break;
  default: break;  // a field's result: read as the text it is part of
  }
}

// A word of the list tables, of a \pn group, or the paragraph's \ls and \ilvl.
void TRtfReader::ListWord(const TRtfWordInfo& word, std::int32_t param) {
  if (word.Kind == TRtfWordKind::ListGroup) {
    ListGroupWord(word.Id);
    return;
  }
  switch (FState.Dest) {
  case TDest::Body:
  case TDest::Pn:
    // Word writes \ls and \ilvl in the \pn group too.
    if (word.Id == TRtfWordId::Ls) FParaLs = param;
    else if (word.Id == TRtfWordId::Ilvl) FParaLevel = param;
    else if (FState.Dest == TDest::Pn) FPn.Word(word.Id, param);
    break;
  case TDest::ListTable:
  case TDest::ListLevel: FLists.ListWord(word.Id, param); break;
  case TDest::ListOverrides:
  case TDest::OverrideLevel: FLists.OverrideWord(word.Id, param); break;
  default: break;
  }
}

// Each group of the list tables is read only inside the group it belongs to;
// met anywhere else, or past the depth limit, it is skipped.
void TRtfReader::ListGroupWord(TRtfWordId id) {
  if (FStack.size() <= 1) return;
  const TDest dest = FState.Dest;
  if (id == TRtfWordId::ListText || id == TRtfWordId::PnText) {
    // The written label is read as the text it is, where it stands.
    if (dest == TDest::Body) FWrittenLabel = FParaOpen = true;
    return;
  }
  std::optional<TDest> to;
  switch (id) {
  case TRtfWordId::ListTable:
    if (dest == TDest::Body) to = TDest::ListTable;
    break;
  case TRtfWordId::List:
    if (dest == TDest::ListTable) to = TDest::ListTable;
    break;
  case TRtfWordId::ListLevel:
    if (dest == TDest::ListTable) to = TDest::ListLevel;
    if (dest == TDest::OverrideLevel) to = TDest::OverrideLevel;  // only its \levelstartat counts
    break;
  case TRtfWordId::LevelText:
    if (dest == TDest::ListLevel) to = TDest::LevelText;
    break;
  case TRtfWordId::LevelNumbers:
    if (dest == TDest::ListLevel) to = TDest::LevelNumbers;
    break;
  case TRtfWordId::ListOverrideTable:
    if (dest == TDest::Body) to = TDest::ListOverrides;
    break;
  case TRtfWordId::ListOverride:
    if (dest == TDest::ListOverrides) to = TDest::ListOverrides;
    break;
  case TRtfWordId::LfoLevel:
    if (dest == TDest::ListOverrides) to = TDest::OverrideLevel;
    break;
  case TRtfWordId::Pn:
    if (dest == TDest::Body) to = TDest::Pn;
    break;
  case TRtfWordId::PnTxtB:
    if (dest == TDest::Pn) to = TDest::PnTextBefore;
    break;
  case TRtfWordId::PnTxtA:
    if (dest == TDest::Pn) to = TDest::PnTextAfter;
    break;
  default: break;
  }
  if (!to || FFlatDepth > 0) {
    SkipGroup();
    return;
  }
  FState.Dest = *to;
  if (id == TRtfWordId::List) FLists.BeginList();
  if (id == TRtfWordId::ListLevel && *to == TDest::ListLevel) FLists.BeginLevel();
  if (id == TRtfWordId::ListOverride) FLists.BeginOverride();
  if (id == TRtfWordId::LfoLevel) FLists.BeginOverrideLevel();
  if (id == TRtfWordId::Pn) FPn = TRtfParaNumbering{};
}

bool TRtfReader::NextLabel(TRtfLabel* label) {
  if (FParaLs != 0 && FLists.Next(FParaLs, FParaLevel, label)) return true;
  return FPn.Kind != TRtfParaNumbering::TKind::None && FPnCounter.Next(FPn, label);
}

// The first content of a paragraph: a list paragraph whose writer gave no
// label gets its own, in the label's format, before its text. The label goes
// into the text as a written \listtext does, so both read the same.
void TRtfReader::ParagraphStart(TRtfTextState& text) {
  FParaOpen = true;
  if (FWrittenLabel || FState.Dest != TDest::Body) return;
  TRtfLabel label;
  if (!NextLabel(&label)) return;
  FLabelDone = true;
  // Paragraphs of a list mostly start in one format: the label's is worked out
  // and interned once for it.
  if (!(FLabelBase == text.Char) || FLabelWords != *label.Char || FLabelText.Page == nullptr) {
    const TGroupState saved = FState;
    FState.Text = text;
    for (const TRtfCharWord& word : *label.Char) CharWord(word.Id, word.Param);
    FLabelText = FState.Text;
    FState = saved;
    FLabelText.Hidden = false;
    FLabelBase = text.Char;
    FLabelWords = *label.Char;
    const std::vector<TFontInfo>& fonts = FDoc.Fonts();
    FLabelFont = FLabelText.Char.Font < fonts.size() ? fonts[FLabelText.Char.Font].Name : QString();
  }
  FBuilder.AppendLabel(VisibleBullets(label.Text, FLabelFont), FLabelText);
  if (label.HasIndent) FBuilder.ApplyListIndent(label.LeftIndent, label.FirstIndent);
}

// A paragraph's end: one whose label the writer gave still counts, so that
// the numbers after it follow on.
void TRtfReader::EndListParagraph() {
  if (FParaOpen && !FLabelDone) NextLabel(nullptr);
  FParaOpen = FLabelDone = FWrittenLabel = false;
  FBuilder.ExpectParagraph();
}

void TRtfReader::DocumentWord(TRtfWordId id, std::int32_t param) {
  switch (id) {
  case TRtfWordId::Ansi: SetDocumentPage(1252); break;
  case TRtfWordId::Mac: SetDocumentPage(10000); break;
  case TRtfWordId::Pc: SetDocumentPage(437); break;
  case TRtfWordId::Pca: SetDocumentPage(850); break;
  case TRtfWordId::AnsiCpg: SetDocumentPage(param); break;
  case TRtfWordId::Deff: FDeff = param; break;
  case TRtfWordId::Uc: FState.Uc = std::max(param, 0); break;
  case TRtfWordId::FtnNAr: FNoteNumbers.Foot = TRtfNoteNumbers::TFormat::Decimal; break;
  case TRtfWordId::FtnNAlc: FNoteNumbers.Foot = TRtfNoteNumbers::TFormat::LowerLetter; break;
  case TRtfWordId::FtnNAuc: FNoteNumbers.Foot = TRtfNoteNumbers::TFormat::UpperLetter; break;
  case TRtfWordId::FtnNRlc: FNoteNumbers.Foot = TRtfNoteNumbers::TFormat::LowerRoman; break;
  case TRtfWordId::FtnNRuc: FNoteNumbers.Foot = TRtfNoteNumbers::TFormat::UpperRoman; break;
  case TRtfWordId::FtnNChi: FNoteNumbers.Foot = TRtfNoteNumbers::TFormat::Chicago; break;
  case TRtfWordId::AFtnNAr: FNoteNumbers.End = TRtfNoteNumbers::TFormat::Decimal; break;
  case TRtfWordId::AFtnNAlc: FNoteNumbers.End = TRtfNoteNumbers::TFormat::LowerLetter; break;
  case TRtfWordId::AFtnNAuc: FNoteNumbers.End = TRtfNoteNumbers::TFormat::UpperLetter; break;
  case TRtfWordId::AFtnNRlc: FNoteNumbers.End = TRtfNoteNumbers::TFormat::LowerRoman; break;
  case TRtfWordId::AFtnNRuc: FNoteNumbers.End = TRtfNoteNumbers::TFormat::UpperRoman; break;
  case TRtfWordId::AFtnNChi: FNoteNumbers.End = TRtfNoteNumbers::TFormat::Chicago; break;
  case TRtfWordId::FtnStart: FNoteNumbers.FootStart = param; break;
  case TRtfWordId::AFtnStart: FNoteNumbers.EndStart = param; break;
  default: break;
  }
}

void TRtfReader::TextWord(TRtfWordId id, std::int32_t param) {
  switch (id) {
  case TRtfWordId::U: {
    const std::int32_t code = param < 0 ? param + 65536 : param;
    if (!FState.Text.Hidden) {
      if (code >= 0 && code <= 0xFFFF) {
        FBuilder.AppendChar(FState.Text.Page->FromUnicode(static_cast<char16_t>(code)), FState.Text);
      } else if (code > 0xFFFF && code <= 0x10FFFF) {
        FBuilder.AppendChar(QChar::highSurrogate(static_cast<char32_t>(code)), FState.Text);
        FBuilder.AppendChar(QChar::lowSurrogate(static_cast<char32_t>(code)), FState.Text);
      } else {
        FBuilder.AppendChar(0xFFFD, FState.Text);
      }
    }
    FSkipBytes = FState.Uc;
    break;
  }
  case TRtfWordId::ChFtn:
    // The footnote's text is not shown, but its automatic number in the
    // body is, as word processors show the reference mark.
    // Footnotes and endnotes count apart; which one follows is told by
    // the \footnote group after the mark.
    if (!FState.Text.Hidden) {
      const bool endnote = IsEndnoteAt(NextNoteAfter(FTokens.Position()));
      const QString mark = endnote ? TRtfNoteNumbers::Format(FNoteNumbers.End, FNoteNumbers.EndStart + FEndnotes)
                                   : TRtfNoteNumbers::Format(FNoteNumbers.Foot, FNoteNumbers.FootStart + FFootnotes);
      // Whole: a mark of a hundred letters a character at a time cost more than the file's own text.
      FBuilder.AppendChars(mark, FState.Text);
    }
    break;
  default: break;
  }
}

void TRtfReader::CharWord(TRtfWordId id, std::int32_t param) {
  TRtfTextState& text = FState.Text;
  TCharFormat& ch = text.Char;
  const bool on = param != 0;
  switch (id) {
  case TRtfWordId::Plain:
    ch = FPlainChar;
    text.Page = FPlainPage;
    FState.RtfFont = -1;
    text.Hidden = false;
    break;
  case TRtfWordId::B: ch.Bold = on; break;
  case TRtfWordId::I: ch.Italic = on; break;
  case TRtfWordId::Strike: ch.Strike = on; break;
  case TRtfWordId::StrikeD: ch.Strike = ch.DoubleStrike = on; break;
  case TRtfWordId::Ul: ch.Underline = on ? TUnderline::Single : TUnderline::None; break;
  case TRtfWordId::UlW: ch.Underline = on ? TUnderline::Words : TUnderline::None; break;
  case TRtfWordId::UlD: ch.Underline = on ? TUnderline::Dotted : TUnderline::None; break;
  case TRtfWordId::UlDash:
  case TRtfWordId::UlDashD:
  case TRtfWordId::UlDashDd:
  case TRtfWordId::UlLDash:
  case TRtfWordId::UlThDash: ch.Underline = on ? TUnderline::Dash : TUnderline::None; break;
  case TRtfWordId::UlThD:
  case TRtfWordId::UlTh: ch.Underline = on ? TUnderline::Thick : TUnderline::None; break;
  case TRtfWordId::UlDb: ch.Underline = on ? TUnderline::Double : TUnderline::None; break;
  case TRtfWordId::UlWave:
  case TRtfWordId::UlHWave:
  case TRtfWordId::UlUlDbWave: ch.Underline = on ? TUnderline::Wave : TUnderline::None; break;
  case TRtfWordId::UlNone: ch.Underline = TUnderline::None; break;
  case TRtfWordId::Super: ch.Script = TScript::Super; break;
  case TRtfWordId::Sub: ch.Script = TScript::Sub; break;
  case TRtfWordId::NoSuperSub: ch.Script = TScript::Normal; break;
  // Raised and lowered text keeps its size, unlike superscript.
  case TRtfWordId::Up: ch.Offset = static_cast<std::int16_t>(std::clamp(param, 0, 3276)); break;
  case TRtfWordId::Dn: ch.Offset = static_cast<std::int16_t>(-std::clamp(param, 0, 3276)); break;
  case TRtfWordId::Embo: ch.Effects = on ? (ch.Effects | kEmboss) & ~kEngrave : ch.Effects & ~kEmboss; break;
  case TRtfWordId::Impr: ch.Effects = on ? (ch.Effects | kEngrave) & ~kEmboss : ch.Effects & ~kEngrave; break;
  case TRtfWordId::Outl: ch.Effects = on ? ch.Effects | kOutline : ch.Effects & ~kOutline; break;
  case TRtfWordId::Shad: ch.Effects = on ? ch.Effects | kShadow : ch.Effects & ~kShadow; break;
  case TRtfWordId::Ulc: ch.UnderlineColor = FColors.At(param); break;
  case TRtfWordId::Expnd: ch.Expand = static_cast<std::int16_t>(std::clamp(param * 5, -31680, 31680)); break;
  case TRtfWordId::ExpndTw: ch.Expand = static_cast<std::int16_t>(std::clamp(param, -31680, 31680)); break;
  case TRtfWordId::CharScaleX: ch.ScaleX = static_cast<std::uint16_t>(std::clamp(param, 1, 600)); break;
  case TRtfWordId::F: SelectFont(param); return;
  case TRtfWordId::Fs: ch.SizeHalfPoints = static_cast<std::uint16_t>(std::clamp(param, 0, 0xFFFF)); break;
  case TRtfWordId::Cf: ch.Color = FColors.At(param); break;
  case TRtfWordId::Cb:
  case TRtfWordId::Highlight:
  case TRtfWordId::ChCbPat: ch.Background = FColors.At(param); break;
  // Hidden text is not part of the stored format.
  case TRtfWordId::V: text.Hidden = on; return;
  case TRtfWordId::Caps: ch.Caps = on; break;
  case TRtfWordId::SCaps: ch.SmallCaps = on; break;
  default: return;
  }
  text.CharChanged();
}

void TRtfReader::PictureWord(TRtfWordId id, std::int32_t param) {
  switch (id) {
  case TRtfWordId::PngBlip: FPicture.Kind = TPictureKind::Png; break;
  case TRtfWordId::JpegBlip: FPicture.Kind = TPictureKind::Jpeg; break;
  case TRtfWordId::EmfBlip: FPicture.Kind = TPictureKind::Emf; break;
  case TRtfWordId::WMetafile: FPicture.Kind = TPictureKind::Wmf; break;
  case TRtfWordId::MacPict: FPicture.Kind = TPictureKind::Mac; break;
  case TRtfWordId::OtherBlip: FPicture.Kind = TPictureKind::Unknown; break;
  case TRtfWordId::PicW: FPicW = std::clamp(param, 0, 0x7FFFFF); break;
  case TRtfWordId::PicH: FPicH = std::clamp(param, 0, 0x7FFFFF); break;
  case TRtfWordId::PicWGoal: FPicWGoal = std::clamp(param, 0, 0x7FFFFF); break;
  case TRtfWordId::PicHGoal: FPicHGoal = std::clamp(param, 0, 0x7FFFFF); break;
  case TRtfWordId::PicScaleX: FPicScaleX = std::clamp(param, 1, 10000); break;
  case TRtfWordId::PicScaleY: FPicScaleY = std::clamp(param, 1, 10000); break;
  default: break;
  }
}

void TRtfReader::PictureHex(const unsigned char* p, const unsigned char* q) {
  if (FPictureFull) return;
  if (FPictureBytes.size() + (q - p) / 2 + 1 > static_cast<qsizetype>(TRichDocument::kMaxPictureBytes)) {
    // Past what the document keeps the picture is shown as a frame; its bytes are not gathered.
    FPictureFull = true;
    FPictureBytes.clear();
    return;
  }
  for (; p < q; ++p) {
    const unsigned char c = *p;
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;  // spaces and line breaks inside the data
    if (FPictureNibble < 0) {
      FPictureNibble = v;
    } else {
      FPictureBytes.append(static_cast<char>(FPictureNibble << 4 | v));
      FPictureNibble = -1;
    }
  }
}

void TRtfReader::EndPicture() {
  // The size shown: the goal size scaled; without a goal, \picw and \pich, which
  // are pixels for bitmaps and hundredths of a millimetre for metafiles.
  const bool metafile = FPicture.Kind == TPictureKind::Emf || FPicture.Kind == TPictureKind::Wmf;
  auto twips = [&](std::int32_t goal, std::int32_t size, std::int32_t scale) -> std::int32_t {
    const std::int64_t base = goal > 0 ? goal : metafile ? std::int64_t(size) * 1440 / 2540 : std::int64_t(size) * 15;
    return static_cast<std::int32_t>(std::min<std::int64_t>(base * scale / 100, 31680 * 4));
  };
  const bool bitmap = FPicture.Kind == TPictureKind::Png || FPicture.Kind == TPictureKind::Jpeg;
  // A bitmap without a goal keeps its own pixels, read when it is shown.
  if (FPicWGoal > 0 || !bitmap) FPicture.Width = twips(FPicWGoal, FPicW, FPicScaleX);
  if (FPicHGoal > 0 || !bitmap) FPicture.Height = twips(FPicHGoal, FPicH, FPicScaleY);
  if (FState.Dest == TDest::Body && !FState.Text.Hidden)
    FBuilder.AppendPicture(FPicture, FPictureFull ? QByteArrayView() : QByteArrayView(FPictureBytes), FState.Text);
  FPictureBytes.clear();
  FPictureBytes.squeeze();
}

// \trowd in the text, with no fallback or \* pending. While the border words
// go to a paragraph's border, a definition's border words before its first
// cell border would set that border: such a definition is read, not taken.
void TRtfReader::RowDefinition(const TRtfToken& token) {
  const bool reuse = FOptions.ReuseRowDefinitions && FBorderOwner != TBorderOwner::Para;
  if (reuse) {
    std::uint8_t owner = 0;
    if (const unsigned char* next =
            FRowRepeat.Match(token.Begin, FTokens.End(), FColors.Generation(), FRowDef, owner)) {
      if (static_cast<TBorderOwner>(owner) != TBorderOwner::Unnamed) FBorderOwner = static_cast<TBorderOwner>(owner);
      FTokens.SetPosition(next);
      return;
    }
  }
  FRowDef.Word(TRtfWordId::TRowD, token.Param, FColors);
  if (reuse) {
    FRowRepeat.Start(token.Begin, FTokens.Position(), FColors.Generation());
    FRowNamedOwner = false;
  }
}

// While a row definition is being recorded: each token either belongs to it
// (row-definition, border and unknown words) or ends it.
void TRtfReader::WatchRowDefinition(const TRtfToken& token) {
  if (token.Type == TRtfTokenType::End) {
    FRowRepeat.Abandon();
    return;
  }
  if (token.Type == TRtfTokenType::Word) {
    const TRtfWordInfo& word = *token.Word;
    if (word.Kind == TRtfWordKind::Unknown) {
      FRowRepeat.UnknownWord(token.Begin, FTokens.Position(), FTokens.End());
      return;
    }
    // Border words go to the cell's border or nowhere here: the paragraph's
    // border is named only by a paragraph word, which ends the definition.
    if ((word.Kind == TRtfWordKind::RowDef && word.Id != TRtfWordId::TRowD) || word.Kind == TRtfWordKind::Border) {
      if (word.Id == TRtfWordId::ClBrdrT || word.Id == TRtfWordId::ClBrdrL || word.Id == TRtfWordId::ClBrdrB ||
          word.Id == TRtfWordId::ClBrdrR || word.Id == TRtfWordId::OtherBorder)
        FRowNamedOwner = true;
      FRowRepeat.Word(FTokens.Position());
      return;
    }
  }
  FRowRepeat.Stop(FRowDef, FTokens.End(),
                  static_cast<std::uint8_t>(FRowNamedOwner ? FBorderOwner : TBorderOwner::Unnamed));
}

void TRtfReader::SkipGroup() {
  if (FTokens.SkipGroup()) {
    if (FFlatDepth > 0) {
      --FFlatDepth;
    } else {
      PopGroup();
    }
  } else {
    // The file ends inside the skipped group: nothing of it shows anyway.
    FStop = true;
  }
}

void TRtfReader::OpenGroup() {
  FSkipBytes = 0;
  FStar = false;
  FBuilder.EndDoubleByte();
  if (FStack.size() >= static_cast<std::size_t>(kMaxGroupDepth) || FFlatDepth > 0) {
    // No word processor nests this deep; a damaged stretch that does is read
    // flat, its braces only counted, so the rest of the chapter still reads.
    ++FFlatDepth;
    return;
  }
  // The paragraph format is stored into the saved copy, not into the state
  // before copying it: a copy that reads back a value just written waits on it.
  FStack.push_back(FState);
  FStack.back().ParaIndex = FBuilder.ParaIndex();
  if (FState.Dest == TDest::StyleSheet && FStyles.IsEntryDepth(FStack.size())) {
    // An entry of the style sheet starts from the document's defaults.
    FState.Text.Char = FPlainChar;
    FState.Text.CharChanged();
    FBuilder.ResetPara();
    FStyles.BeginEntry();
  }
}

void TRtfReader::CloseGroup() {
  FSkipBytes = 0;
  FStar = false;
  FBuilder.EndDoubleByte();
  if (FFlatDepth > 0) {
    --FFlatDepth;
    return;
  }
  // The brace that closes the outermost group ends the document: what follows
  // it (a second document, stray text) is not part of it.
  if (FStack.size() <= 1) {
    FStop = true;
    return;
  }
  const TDest closing = FState.Dest;
  if (closing == TDest::FontTable) FFonts.CommitEntry(*FDocPage, FDoc);
  if (closing == TDest::ColorTable) FColors.End();
  if (closing == TDest::StyleSheet && FStyles.EntryOpen()) CommitStyle();
  PopGroup();
  if (closing == TDest::Picture && FState.Dest != TDest::Picture) EndPicture();
  if (closing == TDest::FontTable && FState.Dest != TDest::FontTable) ResolveDefaultFont();
  if (FFieldDepth > FStack.size()) EndField();
}

// Where the \footnote that a \chftn stands for begins, or end when none
// follows soon: the mark is written just before its note. Marks may come in
// runs before one note, so what a search has seen is not searched again: the
// note found is kept while it is still ahead, and the bytes looked at without
// one are not looked at twice (the reader only moves on).
const unsigned char* TRtfReader::NextNoteAfter(const unsigned char* p) {
  constexpr std::string_view kWord = "\\footnote";
  const unsigned char* end = FTokens.End();
  const unsigned char* last = p + std::min<std::ptrdiff_t>(end - p, 512);
  if (p < FNoteSearchFrom) FNoteSearched = FNoteAhead = nullptr;
  FNoteSearchFrom = p;
  if (FNoteAhead == nullptr || FNoteAhead < p) {
    FNoteAhead = nullptr;
    const unsigned char* q = std::max(p, FNoteSearched);
    for (; q + kWord.size() < last; ++q) {
      if (*q == '\\' && std::memcmp(q, kWord.data(), kWord.size()) == 0 && !TRtfTokenizer::IsLetter(q[kWord.size()])) {
        FNoteAhead = q;
        break;
      }
    }
    FNoteSearched = q;
  }
  return FNoteAhead != nullptr && FNoteAhead + kWord.size() < last ? FNoteAhead + kWord.size() : end;
}

// A \footnote is an endnote when \ftnalt comes first in its group. The answer
// for the last place asked of is kept: a run of marks asks of one note.
bool TRtfReader::IsEndnoteAt(const unsigned char* p) {
  if (p == FEndnoteAskedAt) return FEndnoteAsked;
  constexpr std::string_view kWord = "\\ftnalt";
  const unsigned char* end = FTokens.End();
  const unsigned char* q = p;
  while (q < end && (*q == ' ' || *q == '\r' || *q == '\n')) ++q;
  FEndnoteAskedAt = p;
  FEndnoteAsked = static_cast<std::size_t>(end - q) > kWord.size() && std::memcmp(q, kWord.data(), kWord.size()) == 0 &&
                  !TRtfTokenizer::IsLetter(q[kWord.size()]);
  return FEndnoteAsked;
}

// A field whose result showed nothing: a SYMBOL field shows its character, as
// word processors do when they update the field.
void TRtfReader::EndField() {
  FFieldDepth = 0;
  if (FDoc.Text().size() != FFieldTextStart || FState.Text.Hidden || FState.Dest != TDest::Body) return;
  const QStringList parts = QString::fromLatin1(FFieldInstruction).simplified().split(u' ');
  if (parts.size() < 2 || parts[0].compare(u"SYMBOL", Qt::CaseInsensitive) != 0) return;
  bool ok = false;
  const std::uint32_t code = parts[1].toUInt(&ok, 0);
  if (!ok || code == 0 || code > 0x10FFFF) return;
  TRtfTextState text = FState.Text;
  for (qsizetype i = 2; i < parts.size(); ++i) {
    if (parts[i].compare(u"\\f", Qt::CaseInsensitive) == 0 && i + 1 < parts.size()) {
      // The font's name, quoted when it has spaces.
      QString name = parts[++i];
      while (name.startsWith(u'"') && !(name.size() > 1 && name.endsWith(u'"')) && i + 1 < parts.size())
        name += u' ' + parts[++i];
      name.remove(u'"');
      text.Char.Font = FontNamed(name);
      text.CharChanged();
    } else if (parts[i].compare(u"\\s", Qt::CaseInsensitive) == 0 && i + 1 < parts.size()) {
      text.Char.SizeHalfPoints = static_cast<std::uint16_t>(std::clamp(parts[++i].toInt() * 2, 0, 0xFFFF));
      text.CharChanged();
    }
  }
  if (code > 0xFFFF) {
    FBuilder.AppendChar(QChar::highSurrogate(code), text);
    FBuilder.AppendChar(QChar::lowSurrogate(code), text);
  } else {
    FBuilder.AppendChar(static_cast<char16_t>(code), text);
  }
}

// The document's font of that name, added when the font table has none. Found
// through a table by name, brought up to the fonts added since the last field:
// a scan of every font for every field would make fields times fonts.
std::uint16_t TRtfReader::FontNamed(const QString& name) {
  const std::vector<TFontInfo>& fonts = FDoc.Fonts();
  for (; FFontsNamed < fonts.size(); ++FFontsNamed) {
    const QString key = fonts[FFontsNamed].Name.toCaseFolded();
    if (!FFontByName.contains(key)) FFontByName.insert(key, static_cast<std::uint16_t>(FFontsNamed));
  }
  if (const auto found = FFontByName.constFind(name.toCaseFolded()); found != FFontByName.cend()) return *found;
  if (name.isEmpty() || fonts.size() >= kMaxFonts) return FState.Text.Char.Font;
  return FDoc.AddFont(TFontInfo{name, TFontFamily::Nil, {}, TFontPitch::Default});
}

void TRtfReader::PopGroup() {
  if (FStack.empty()) return;
  FState = FStack.back();
  FStack.pop_back();
  FBuilder.RestorePara(FState.ParaIndex);
}

void TRtfReader::CommitStyle() {
  FStyles.CommitEntry(TRtfStyle{FState.Text.Char, FState.Text.Page, FBuilder.ParaIndex()});
}

// Word writes a style's formats out after \s as well; applying the style
// first gives the same result, and gives a file that relies on its style
// sheet the formats it means. A paragraph's own formats written before \s
// stay over the style's.
void TRtfReader::ApplyStyle(std::int32_t number) {
  const TRtfStyle* style = FStyles.Find(number);
  if (style == nullptr) return;
  FState.Text.Char = style->Char;
  FState.Text.Page = style->Page;
  FState.Text.CharChanged();
  FBuilder.ApplyParaStyle(style->Para);
}

void TRtfReader::SetDocumentPage(std::int32_t number) {
  FDocPage = &TCodePage::ForNumber(number);
  // Text in the default font follows the document's page until a font table
  // gives that font a character set of its own.
  if (FFonts.Find(FDeff) == nullptr) {
    FPlainPage = FDocPage;
    if (FState.RtfFont < 0) FState.Text.Page = FDocPage;
  }
}

void TRtfReader::SelectFont(std::int32_t rtfFont) {
  FState.RtfFont = rtfFont;
  if (const TRtfFont* font = FFonts.Find(rtfFont)) {
    FState.Text.Char.Font = font->Index;
    FState.Text.Page = font->Page;
  } else {
    FState.Text.Char.Font = kNoFont;
    FState.Text.Page = FDocPage;
  }
  FState.Text.CharChanged();
}

void TRtfReader::ResolveDefaultFont() {
  const TRtfFont* font = FFonts.Find(FDeff);
  FPlainChar = TCharFormat{};
  FPlainChar.SizeHalfPoints = kDefaultHalfPoints;
  FPlainPage = FDocPage;
  if (font != nullptr) {
    FPlainChar.Font = font->Index;
    FPlainPage = font->Page;
  }
  if (FState.RtfFont < 0) {
    FState.Text.Char.Font = FPlainChar.Font;
    FState.Text.Page = FPlainPage;
    FState.Text.CharChanged();
  }
}

}  // namespace

bool ReadRtf(QByteArrayView bytes, TRichDocument& document, const TRtfReadOptions& options) {
  TRtfReader reader(bytes, document, options);
  return reader.Run();
}
