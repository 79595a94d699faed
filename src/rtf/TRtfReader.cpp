// The reader's loop and its dispatch: each token goes to the handler that its
// destination gives (the table below), after what every destination does alike
// (the \uc fallback, \*, \bin data, skipped groups, the list words read
// everywhere); and the group stack that saves and restores the state.

#include "rtf/TRtfReader.h"

#include "rtf/TRtfLimits.h"
#include "rtf/TRtfReaderInternal.h"

TRtfReader::TRtfReader(QByteArrayView bytes, const TRtfReadOptions& options)
    : FOptions(options),
      FTokens(reinterpret_cast<const unsigned char*>(bytes.data()),
              reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size()),
      FDocPage(&TCodePage::ForNumber(1252)),
      FPlainPage(FDocPage) {
  FState.Text.Page = FDocPage;
  // Text with no \fs is 12 points, as RTF defines it.
  FPlainChar.SizeHalfPoints = kRtfDefaultHalfPoints;
  FState.Text.Char = FPlainChar;
  FStack.reserve(64);
}

bool TRtfReader::Run(TRichDocument& document) {
  // Rich text begins with its group and \rtf; bytes that merely start with
  // "{\rtf" (\rtfoo, a word of other letters) are not rich text.
  const TRtfToken open = FTokens.Next();
  const TRtfToken rtf = FTokens.Next();
  if (open.Type != TRtfTokenType::Open || rtf.Type != TRtfTokenType::Word || rtf.Word->Id != TRtfWordId::Rtf)
    return false;
  OpenGroup();
  ReadTokens();
  // A file that ends inside a picture still shows it where it began.
  if (FState.Dest == TRtfDest::Picture) {
    while (FState.Dest == TRtfDest::Picture && !FStack.empty()) PopGroup();
    EndPicture();
  }
  AppendNotes();
  document = FinishDocument();
  return true;
}

void TRtfReader::LeaveGroups() {
  while (FStack.size() > 1) PopGroup();
}

// The bytes of a group already passed over, read now where the text stands:
// its opening brace came before begin, its closing one is the last before end.
void TRtfReader::ReadGroup(const unsigned char* begin, const unsigned char* end) {
  FTokens = TRtfTokenizer(begin, end);
  FStop = false;
  OpenGroup();
  ReadTokens();
  LeaveGroups();
}

void TRtfReader::ReadTokens() {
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
    if (FFull) FStop = true;
  }
}

const std::array<TRtfDestination, static_cast<std::size_t>(TRtfDest::Count)> TRtfReader::kDestinations = [] {
  using R = TRtfReader;
  std::array<TRtfDestination, static_cast<std::size_t>(TRtfDest::Count)> table{};
  const auto at = [&](TRtfDest dest) -> TRtfDestination& { return table[static_cast<std::size_t>(dest)]; };
  at(TRtfDest::Body) = {.Text = &R::BodyText,
                        .Hex = &R::BodyHex,
                        .Escaped = &R::BodySymbol,
                        .Symbol = &R::BodySymbol,
                        .Word = &R::BodyWord};
  at(TRtfDest::FontTable) = {.Text = &R::FontTableText,
                             .Hex = &R::FontNameByte,
                             .Escaped = &R::FontNameByte,
                             .Word = &R::FontTableWord,
                             .Close = &R::FontTableClose,
                             .Leave = &R::ResolveDefaultFont};
  at(TRtfDest::FontAltName) = {.Text = &R::FontAltText, .Hex = &R::FontAltByte};
  at(TRtfDest::ColorTable) = {.Text = &R::ColorTableText, .Word = &R::ColorTableWord, .Close = &R::ColorTableClose};
  at(TRtfDest::StyleSheet) = {.Text = &R::StyleSheetText, .Word = &R::StyleSheetWord, .Close = &R::StyleSheetClose};
  // Some writers put the nested row's cell text inside its definition's group.
  at(TRtfDest::NestProps) = {.Text = &R::BodyText,
                             .Hex = &R::BodyHex,
                             .Escaped = &R::BodySymbol,
                             .Symbol = &R::BodySymbol,
                             .Word = &R::NestPropsWord};
  at(TRtfDest::Picture) = {.Text = &R::PictureText, .Word = &R::PictureWord, .Leave = &R::EndPicture};
  at(TRtfDest::Shape) = {.Word = &R::ShapeWord};
  at(TRtfDest::Upr) = {.Word = &R::UprWord};
  at(TRtfDest::FieldInst) = {.Text = &R::FieldText, .Hex = &R::FieldByte, .Escaped = &R::FieldByte};
  at(TRtfDest::ListLevel) = {.Word = &R::ListLevelWord};
  at(TRtfDest::LevelNumbers) = {.Hex = &R::LevelNumberHex};
  const TRtfDestination listText = {
      .Text = &R::ListTextBytes, .Hex = &R::ListTextHex, .Escaped = &R::ListTextEscaped, .Word = &R::ListTextWord};
  at(TRtfDest::LevelText) = at(TRtfDest::PnTextBefore) = at(TRtfDest::PnTextAfter) = listText;
  // The list tables, their overrides and \pn take only the list words, read
  // wherever they stand (ReadWord); Upr's text is for readers without Unicode.
  return table;
}();

void TRtfReader::ReadText(const unsigned char* p, const unsigned char* q) {
  if (FSkipBytes > 0) {
    const std::int64_t n = std::min<std::int64_t>(FSkipBytes, q - p);
    FSkipBytes -= n;
    p += n;
  }
  if (p == q) return;
  // The body, where nearly all input goes, is called directly.
  if (FState.Dest == TRtfDest::Body) {
    BodyText(p, q);
  } else if (const auto text = Destination().Text) {
    (this->*text)(p, q);
  }
}

void TRtfReader::ReadHex(std::int32_t byte) {
  if (FSkipBytes > 0) {
    --FSkipBytes;
    return;
  }
  if (byte < 0) return;
  if (FState.Dest == TRtfDest::Body) {
    BodyHex(static_cast<unsigned char>(byte));
  } else if (const auto hex = Destination().Hex) {
    (this->*hex)(static_cast<unsigned char>(byte));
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
  if (!escaped) EndDoubleByte();
  if (symbol == '*') {
    FStar = true;
    return;
  }
  FStar = false;
  const TRtfDestination& dest = Destination();
  if (const auto handler = escaped ? dest.Escaped : dest.Symbol) (this->*handler)(symbol);
}

void TRtfReader::ReadWord(const TRtfToken& token) {
  const TRtfWordInfo& word = *token.Word;
  if (word.Kind == TRtfWordKind::Binary) {
    const std::int64_t count =
        std::clamp<std::int64_t>(token.HasParam ? token.Param : 0, 0, FTokens.End() - FTokens.Position());
    if (FState.Dest == TRtfDest::Picture && FSkipBytes == 0) FPicture.Binary(FTokens.Position(), count);
    FTokens.SkipBinary(count);
  }
  if (FSkipBytes > 0) {
    --FSkipBytes;
    return;
  }
  const bool star = FStar;
  FStar = false;
  EndDoubleByte();
  if (word.Kind == TRtfWordKind::Skip || (star && !ReadAfterStar(word))) {
    // A destination word outside any group of its own would swallow the whole
    // document; there it is ignored.
    if (word.Id == TRtfWordId::Footnote && FState.Dest == TRtfDest::Body && !FReadingNotes) {
      SkipNote();
    } else if (FStack.size() > 1) {
      SkipGroup();
    }
    return;
  }
  if (word.Kind == TRtfWordKind::Unknown || word.Kind == TRtfWordKind::Inline) return;
  if (word.Kind == TRtfWordKind::List || word.Kind == TRtfWordKind::ListGroup) {
    ListWord(word, token.Param);
    return;
  }
  if (FState.Dest == TRtfDest::Body) {
    BodyWord(token);
  } else if (const auto handler = Destination().Word) {
    (this->*handler)(token);
  }
}

// \* marks the destination after it as one a reader may skip unread. Before a
// word the reader knows that begins none (Word writes {\*\cs7 text}), in the
// text, it marks nothing: the group is read as if it were not there, so its
// text shows. Before an unknown word the group is skipped, as RTF 1.9.1 says.
bool TRtfReader::ReadAfterStar(const TRtfWordInfo& word) const {
  switch (word.Kind) {
  case TRtfWordKind::Destination:
  case TRtfWordKind::ListGroup: return true;
  case TRtfWordKind::CharFormat:
  case TRtfWordKind::ParaFormat:
  case TRtfWordKind::Style:
  case TRtfWordKind::Border: return FState.Dest == TRtfDest::Body;
  default: return false;
  }
}

void TRtfReader::BodyWord(const TRtfToken& token) {
  const TRtfWordInfo& word = *token.Word;
  const std::int32_t param = token.Param;
  switch (word.Kind) {
  case TRtfWordKind::Unknown:
  case TRtfWordKind::Inline:
  case TRtfWordKind::Binary:
  case TRtfWordKind::Skip:
  case TRtfWordKind::FontTable:
  case TRtfWordKind::ColorTable:
  case TRtfWordKind::List:
  case TRtfWordKind::ListGroup:
  case TRtfWordKind::Picture: break;  // outside a picture: nothing to describe
  case TRtfWordKind::Document: DocumentWord(word.Id, param); break;
  case TRtfWordKind::Text: TextWord(word.Id, param); break;
  case TRtfWordKind::Symbol:
    if (!FState.Text.Hidden) AppendChar(static_cast<char16_t>(param), FState.Text);
    break;
  case TRtfWordKind::Break: BreakWord(word.Id); break;
  case TRtfWordKind::CharFormat: CharWord(word.Id, param); break;
  case TRtfWordKind::ParaFormat: ParaWord(word.Id, param); break;
  case TRtfWordKind::Border: BorderWord(word.Id, param); break;
  case TRtfWordKind::Style:
    if (word.Id == TRtfWordId::S) ApplyStyle(param);
    break;
  case TRtfWordKind::Table:
    TableWord(word.Id, param, FState.Text);
    if (word.Id == TRtfWordId::Cell || word.Id == TRtfWordId::Row || word.Id == TRtfWordId::NestCell ||
        word.Id == TRtfWordId::NestRow)
      EndListParagraph();
    break;
  case TRtfWordKind::RowDef:
    if (word.Id == TRtfWordId::TRowD && FState.Dest == TRtfDest::Body) {
      RowDefinition(token);
    } else {
      RowDefWord(word.Id, param);
    }
    break;
  case TRtfWordKind::Destination: DestinationWord(token); break;
  }
}

// A word that begins a destination of its own, or a field.
void TRtfReader::DestinationWord(const TRtfToken& token) {
  const TRtfWordId id = token.Word->Id;
  // A destination word outside any group of its own would swallow the whole
  // document; there it is ignored.
  if (FStack.size() <= 1) return;
  // Past the depth limit no group has a state of its own to end a destination
  // with: a destination's group is skipped there, save those read as text.
  if (FFlatDepth > 0 && id != TRtfWordId::FldRslt && id != TRtfWordId::Result) {
    SkipGroup();
    return;
  }
  switch (id) {
  case TRtfWordId::Upr: FState.Dest = TRtfDest::Upr; break;
  case TRtfWordId::Field: BeginField(); break;
  case TRtfWordId::FldInst: FState.Dest = TRtfDest::FieldInst; break;
  case TRtfWordId::FontTbl:
    FState.Dest = TRtfDest::FontTable;
    FFonts.DropEntry();
    break;
  case TRtfWordId::ColorTbl:
    FState.Dest = TRtfDest::ColorTable;
    FColors.Begin();
    break;
  case TRtfWordId::NestTableProps: FState.Dest = TRtfDest::NestProps; break;
  case TRtfWordId::ShpInst: FState.Dest = TRtfDest::Shape; break;
  case TRtfWordId::ShpTxt:
    if (FState.Dest == TRtfDest::Shape) FState.Dest = TRtfDest::Body;
    break;
  case TRtfWordId::Pict: BeginPicture(); break;
  case TRtfWordId::StyleSheet:
    FState.Dest = TRtfDest::StyleSheet;
    FStyles.Begin(FStack.size());
    break;
  default: break;  // a field's result: read as the text it is part of
  }
}

// A Unicode reader takes the \ud half of \upr and leaves the other.
void TRtfReader::UprWord(const TRtfToken& token) {
  if (token.Word->Id == TRtfWordId::Ud) FState.Dest = TRtfDest::Body;
}

// A shape's pictures show through its result, which follows it; of the shape
// itself only its text box shows.
void TRtfReader::ShapeWord(const TRtfToken& token) {
  if (token.Word->Id == TRtfWordId::ShpTxt) DestinationWord(token);
}

void TRtfReader::OpenGroup() {
  FSkipBytes = 0;
  FStar = false;
  EndDoubleByte();
  if (FStack.size() >= static_cast<std::size_t>(kMaxGroupDepth) || FFlatDepth > 0) {
    // No word processor nests this deep; a damaged stretch that does is read
    // flat, its braces only counted, so the rest of the chapter still reads.
    ++FFlatDepth;
    return;
  }
  // The paragraph format is stored into the saved copy, not into the state
  // before copying it: a copy that reads back a value just written waits on it.
  FStack.push_back(FState);
  FStack.back().ParaIndex = FPara.Index(FDoc);
  if (FState.Dest == TRtfDest::StyleSheet && FStyles.IsEntryDepth(FStack.size())) {
    // An entry of the style sheet starts from the document's defaults.
    FState.Text.Char = FPlainChar;
    FState.Text.CharChanged();
    FPara.Reset();
    FStyles.BeginEntry();
  }
}

void TRtfReader::CloseGroup() {
  FSkipBytes = 0;
  FStar = false;
  EndDoubleByte();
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
  const TRtfDestination& closing = Destination();
  const TRtfDest dest = FState.Dest;
  if (closing.Close) (this->*closing.Close)();
  PopGroup();
  if (FState.Dest != dest && closing.Leave) (this->*closing.Leave)();
  if (FFieldDepth > FStack.size()) EndField();
  if (FListTextDepth > FStack.size()) EndWrittenLabel();
}

void TRtfReader::PopGroup() {
  if (FStack.empty()) return;
  FState = FStack.back();
  FStack.pop_back();
  FPara.Restore(FState.ParaIndex, FDoc);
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

bool ReadRtf(QByteArrayView bytes, TRichDocument& document, const TRtfReadOptions& options) {
  TRtfReader reader(bytes, options);
  return reader.Run(document);
}
