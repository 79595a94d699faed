// Row definitions: the cell and border words of the text, \trowd read or, when
// it repeats the last definition byte for byte, taken whole; \nesttableprops.

#include "rtf/TRtfReaderInternal.h"

// A word of kind RowDef in the text, \trowd aside: cell border words name the
// cell's border as the one the Border words set.
void TRtfReader::RowDefWord(TRtfWordId id, std::int32_t param) {
  if (id == TRtfWordId::ClBrdrT || id == TRtfWordId::ClBrdrL || id == TRtfWordId::ClBrdrB || id == TRtfWordId::ClBrdrR)
    FBorderOwner = TBorderOwner::Cell;
  else if (id == TRtfWordId::OtherBorder) FBorderOwner = TBorderOwner::None;
  FRowDef.Word(id, param, FColors);
}

void TRtfReader::BorderWord(TRtfWordId id, std::int32_t param) {
  if (FBorderOwner == TBorderOwner::Cell) FRowDef.BorderWord(id, param, FColors);
  if (FBorderOwner == TBorderOwner::Para) FPara.BorderWord(id, param, FColors);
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

// \nesttableprops: the definition is the nested row's own, kept apart from the
// outer rows'. Text in the group, and its cell marks, are the nested row's
// cells, as if written after the group (some writers put them there); what
// follows the row's end in the group is text again, as the office suites show it.
void TRtfReader::NestPropsWord(const TRtfToken& token) {
  const TRtfWordInfo& word = *token.Word;
  if (word.Kind == TRtfWordKind::RowDef) {
    FNestedRowDef.Word(word.Id, token.Param, FColors);
  } else if (word.Kind == TRtfWordKind::Border) {
    FNestedRowDef.BorderWord(word.Id, token.Param, FColors);
  } else if (word.Id == TRtfWordId::NestRow) {
    TableWord(word.Id, token.Param, FState.Text);
    FState.Dest = TRtfDest::Body;
  } else {
    BodyWord(token);
  }
}
