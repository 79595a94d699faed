// Paragraphs and lists: paragraph ends and format words; the groups and words
// of the list tables and of \pn, wherever they stand; and the label a list
// paragraph gets when its writer gave none.

#include "rtf/TRtfReaderInternal.h"

#include <optional>

void TRtfReader::BreakWord(TRtfWordId id) {
  EndParagraph(FState.Text);
  // A line, page or column break goes on in the same list item.
  if (id == TRtfWordId::Par || id == TRtfWordId::Sect) EndListParagraph();
}

void TRtfReader::ParaWord(TRtfWordId id, std::int32_t param) {
  if (id == TRtfWordId::BrdrT || id == TRtfWordId::BrdrL || id == TRtfWordId::BrdrB || id == TRtfWordId::BrdrR ||
      id == TRtfWordId::Box)
    FBorderOwner = TBorderOwner::Para;
  if (id == TRtfWordId::Pard) {
    if (FState.Dest == TRtfDest::Body) {
      FParaLs = FParaLevel = 0;
      FPn = TRtfParaNumbering{};
      FParaDepth = FStack.size();
    }
    FState.Text.InTable = false;
    FState.Text.Nest = 1;
    FPardSinceCell = true;
  }
  FPara.Word(id, param, FColors);
}

// A word of the list tables, of a \pn group, or the paragraph's \ls and \ilvl.
void TRtfReader::ListWord(const TRtfWordInfo& word, std::int32_t param) {
  if (word.Kind == TRtfWordKind::ListGroup) {
    ListGroupWord(word.Id);
    return;
  }
  switch (FState.Dest) {
  case TRtfDest::Body:
  case TRtfDest::Pn:
    // Word writes \ls and \ilvl in the \pn group too.
    if (word.Id == TRtfWordId::Ls) FParaLs = param;
    else if (word.Id == TRtfWordId::Ilvl) FParaLevel = param;
    else if (FState.Dest == TRtfDest::Pn) FPn.Word(word.Id, param);
    break;
  case TRtfDest::ListTable:
  case TRtfDest::ListLevel: FLists.ListWord(word.Id, param); break;
  case TRtfDest::ListOverrides:
  case TRtfDest::OverrideLevel: FLists.OverrideWord(word.Id, param); break;
  default: break;
  }
}

// Each group of the list tables is read only inside the group it belongs to;
// met anywhere else, or past the depth limit, it is skipped.
void TRtfReader::ListGroupWord(TRtfWordId id) {
  if (FStack.size() <= 1) return;
  const TRtfDest dest = FState.Dest;
  if (id == TRtfWordId::ListText || id == TRtfWordId::PnText) {
    if (dest != TRtfDest::Body) return;
    // A paragraph has one label: one written after the paragraph's first
    // characters, which were given the label made for them, is not shown.
    if (FLabelDone || FWrittenLabel) {
      SkipGroup();
      return;
    }
    // The written label is read as the text it is, where it stands.
    FWrittenLabel = FParaOpen = true;
    FlushPending();
    FListTextDepth = FStack.size();
    FListTextStart = FDoc.Text().size();
    FListTextLs = FParaLs;
    FListTextLevel = FParaLevel;
    return;
  }
  std::optional<TRtfDest> to;
  switch (id) {
  case TRtfWordId::ListTable:
    if (dest == TRtfDest::Body) to = TRtfDest::ListTable;
    break;
  case TRtfWordId::List:
    if (dest == TRtfDest::ListTable) to = TRtfDest::ListTable;
    break;
  case TRtfWordId::ListLevel:
    if (dest == TRtfDest::ListTable) to = TRtfDest::ListLevel;
    if (dest == TRtfDest::OverrideLevel) to = TRtfDest::OverrideLevel;  // only its \levelstartat counts
    break;
  case TRtfWordId::LevelText:
    if (dest == TRtfDest::ListLevel) to = TRtfDest::LevelText;
    break;
  case TRtfWordId::LevelNumbers:
    if (dest == TRtfDest::ListLevel) to = TRtfDest::LevelNumbers;
    break;
  case TRtfWordId::ListOverrideTable:
    if (dest == TRtfDest::Body) to = TRtfDest::ListOverrides;
    break;
  case TRtfWordId::ListOverride:
    if (dest == TRtfDest::ListOverrides) to = TRtfDest::ListOverrides;
    break;
  case TRtfWordId::LfoLevel:
    if (dest == TRtfDest::ListOverrides) to = TRtfDest::OverrideLevel;
    break;
  case TRtfWordId::Pn:
    if (dest == TRtfDest::Body) to = TRtfDest::Pn;
    break;
  case TRtfWordId::PnTxtB:
    if (dest == TRtfDest::Pn) to = TRtfDest::PnTextBefore;
    break;
  case TRtfWordId::PnTxtA:
    if (dest == TRtfDest::Pn) to = TRtfDest::PnTextAfter;
    break;
  default: break;
  }
  if (!to || FFlatDepth > 0) {
    SkipGroup();
    return;
  }
  FState.Dest = *to;
  if (id == TRtfWordId::List) FLists.BeginList();
  if (id == TRtfWordId::ListLevel && *to == TRtfDest::ListLevel) FLists.BeginLevel();
  if (id == TRtfWordId::ListOverride) FLists.BeginOverride();
  if (id == TRtfWordId::LfoLevel) FLists.BeginOverrideLevel();
  if (id == TRtfWordId::Pn) FPn = TRtfParaNumbering{};
}

// A character of a level's text or of a \pn group's text before or after the number.
void TRtfReader::ListText(char16_t ch) {
  if (FState.Dest == TRtfDest::LevelText) FLists.AppendLevelText(ch);
  if (FState.Dest == TRtfDest::PnTextBefore || FState.Dest == TRtfDest::PnTextAfter)
    FPn.AppendText(FState.Dest == TRtfDest::PnTextBefore, ch);
}

void TRtfReader::ListTextBytes(const unsigned char* p, const unsigned char* q) {
  // A level's text ends at ';'.
  for (; p < q; ++p) {
    if (*p != ';' || FState.Dest != TRtfDest::LevelText) ListText(FState.Text.Page->Byte(*p));
  }
}

void TRtfReader::ListTextHex(unsigned char byte) { ListText(FState.Text.Page->Byte(byte)); }

void TRtfReader::ListTextEscaped(unsigned char symbol) { ListText(symbol); }

void TRtfReader::ListTextWord(const TRtfToken& token) {
  if (token.Word->Id == TRtfWordId::U) {
    const std::int32_t code = UnicodeOf(token.Param);
    if (code >= 0 && code <= 0xFFFF) ListText(static_cast<char16_t>(code));
    FSkipBytes = FState.Uc;
  } else if (token.Word->Id == TRtfWordId::Uc) {
    FState.Uc = std::max(token.Param, 0);
  }
}

void TRtfReader::LevelNumberHex(unsigned char byte) { FLists.AppendLevelNumber(byte); }

// A level's character format is its label's; its indents, its paragraphs'.
void TRtfReader::ListLevelWord(const TRtfToken& token) {
  const TRtfWordId id = token.Word->Id;
  if (token.Word->Kind == TRtfWordKind::CharFormat) FLists.LevelCharWord(id, token.Param);
  if (id == TRtfWordId::Li || id == TRtfWordId::Lin || id == TRtfWordId::Fi) FLists.LevelIndent(id, token.Param);
}

// The written label's group has closed: its extent is the text it gave.
void TRtfReader::EndWrittenLabel() {
  FListTextDepth = 0;
  FParaLs = FListTextLs;
  FParaLevel = FListTextLevel;
  QStringView label = QStringView(FDoc.Text()).sliced(std::min(FListTextStart, FDoc.Text().size()));
  if (label.endsWith(u'\t') || label.endsWith(u' ')) label.chop(1);
  FLabelLength = static_cast<std::uint16_t>(std::min<qsizetype>(label.size(), 0xFFFF));
}

bool TRtfReader::NextLabel(TRtfLabel* label) {
  if (FParaLs != 0 && FLists.Next(FParaLs, FParaLevel, label)) return true;
  return FPn.Kind != TRtfParaNumbering::TKind::None && FPnCounter.Next(FPn, label);
}

// A list paragraph whose writer gave no label gets its own, in the label's
// format, before its text. The label goes into the text as a written
// \listtext does, so both read the same.
void TRtfReader::LabelParagraph(TRtfTextState& text) {
  if (FWrittenLabel || FState.Dest != TRtfDest::Body) return;
  TRtfLabel label;
  if (!NextLabel(&label)) return;
  FLabelDone = true;
  // The label is in the paragraph mark's format, the state of the group the
  // paragraph began in (its first characters may be in a group of their own,
  // a superscript), under the level's own words; raised or lowered it is not.
  TRtfTextState mark = FParaDepth < FStack.size() ? FStack[FParaDepth].Text : text;
  mark.Char.Script = TScript::Normal;
  mark.Char.Offset = 0;
  // Paragraphs of a list mostly start in one format: the label's is worked out
  // and interned once for it.
  if (!(FLabelBase == mark.Char) || FLabelWords != *label.Char || FLabelText.Page == nullptr) {
    const TRtfGroupState saved = FState;
    FState.Text = mark;
    for (const TRtfCharWord& word : *label.Char) CharWord(word.Id, word.Param);
    // A label in a symbol font is made of the characters its codes stand for.
    FLabelText = FState.Text.Symbol != TSymbolFont::None ? SymbolShown(FState.Text) : FState.Text;
    FLabelSymbol = FState.Text.Symbol;
    FState = saved;
    FLabelText.Hidden = false;
    FLabelBase = mark.Char;
    FLabelWords = *label.Char;
  }
  const QString shown = VisibleBullets(label.Text, FLabelSymbol);
  AppendLabel(shown, FLabelText);
  const bool follow = shown.endsWith(u'\t') || shown.endsWith(u' ');
  FLabelLength = static_cast<std::uint16_t>(std::min<qsizetype>(shown.size() - (follow ? 1 : 0), 0xFFFF));
  if (label.HasIndent) FPara.ApplyListIndent(label.LeftIndent, label.FirstIndent);
}
