#include "rtf/TRtfParser.h"

#include "rtf/TCodePage.h"
#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfLimits.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What counts as the rich-text reading "reporting an error".
//
// Only one thing: groups nested deeper than kMaxGroupDepth in text that is being
// read (skipped destinations count their depth and never fail). No word
// processor writes that; it is a damaged or hostile file, and the caller then
// shows the same bytes as plain text, as the platform's control does after a
// failed rich-text read. Everything else is read the way word processors read
// it and never fails: a file that ends early closes its open groups and shows
// all the text read so far, a stray '}' that would close the outermost group is
// ignored and reading goes on, bad hex digits and unknown words are skipped,
// \binN skips at most what is left of the file.

namespace {

// How the tokenizer classifies a byte outside control words.
enum class TByteClass : std::uint8_t {
  Text,       // part of a text run
  Open,       // '{'
  Close,      // '}'
  Backslash,  // starts a control word or symbol
  Ignored,    // CR, LF and other control characters, which RTF does not show
};

constexpr std::array<TByteClass, 256> MakeByteClasses() {
  std::array<TByteClass, 256> classes{};
  for (int c = 0; c < 256; ++c) classes[c] = TByteClass::Text;
  for (int c = 0; c < 0x20; ++c) classes[c] = TByteClass::Ignored;
  classes['\t'] = TByteClass::Text;
  classes['{'] = TByteClass::Open;
  classes['}'] = TByteClass::Close;
  classes['\\'] = TByteClass::Backslash;
  return classes;
}
constexpr std::array<TByteClass, 256> kByteClass = MakeByteClasses();

constexpr std::array<bool, 256> MakeSkipStops() {
  std::array<bool, 256> stops{};
  stops['{'] = stops['}'] = stops['\\'] = true;
  return stops;
}
constexpr std::array<bool, 256> kSkipStop = MakeSkipStops();

constexpr bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
constexpr int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the optional numeric parameter after a control word's letters, and the
// space that ends the word; hasParam and value are left alone when there is no
// number. The digits saturate rather than overflow, and the magnitude is capped
// at limit.
inline const unsigned char* ReadParameter(const unsigned char* p, const unsigned char* end, std::int64_t limit,
                                          bool& hasParam, std::int64_t& value) {
  bool negative = false;
  if (p < end && *p == '-' && p + 1 < end && IsDigit(p[1])) {
    negative = true;
    ++p;
  }
  if (p < end && IsDigit(*p)) {
    std::int64_t number = 0;
    for (; p < end && IsDigit(*p); ++p) {
      if (number <= kMaxParameter) number = number * 10 + (*p - '0');
    }
    number = std::min(number, limit);
    hasParam = true;
    value = negative ? -number : number;
  }
  if (p < end && *p == ' ') ++p;
  return p;
}
static_assert(kMinParameter == -kMaxParameter, "a parameter's range is symmetric: ReadParameter caps its magnitude");

constexpr std::uint32_t kDirty = 0xFFFFFFFFu;  // a format index not yet interned
constexpr TColorRef kWhite = 0x00FFFFFFu;
constexpr TColorRef kBlack = 0x00000000u;

// Where the text of a group goes.
enum class TDest : std::uint8_t {
  Body,        // shown
  FontTable,   // font names
  ColorTable,  // colour entries, separated by ';'
  NestProps,   // a nested row's definition: only its \nestrow counts
  StyleSheet,  // paragraph styles: their formats are kept, their names not
};

// The properties a group saves and its closing brace restores.
struct TGroupState {
  TCharFormat Char;
  std::uint32_t CharIndex = kDirty;  // Char interned, or kDirty
  std::uint32_t ParaIndex = 0;       // the paragraph format when the group opened
  const TCodePage* Page = nullptr;   // decodes \'hh and text bytes
  std::int32_t RtfFont = -1;         // the \f number, -1 for the default font
  std::int32_t Uc = 1;               // bytes of fallback after \uN
  TDest Dest = TDest::Body;
  bool Hidden = false;   // \v
  bool Caps = false;     // \caps or \scaps: shown in capitals
  bool InTable = false;  // \intbl
};

struct TFontRef {
  std::uint16_t Index = kNoFont;
  const TCodePage* Page = nullptr;
};

// What the last paragraph mark or row end left to do: it is carried out only
// when more content follows, so the document's last block has no CR LF after it.
enum class TPending : std::uint8_t {
  None,     // nothing waits
  Par,      // a paragraph end
  Row,      // a row end
};

class TRtfParser {
public:
  TRtfParser(QByteArrayView bytes, TRichDocument& document)
      : FBegin(reinterpret_cast<const unsigned char*>(bytes.data())),
        FEnd(FBegin + bytes.size()),
        FDoc(document),
        FDocPage(&TCodePage::ForNumber(1252)) {
    FState.Page = FDocPage;
    FPlainPage = FDocPage;
    FStack.reserve(64);
  }

  bool Run();

private:
  const unsigned char* ReadText(const unsigned char* p);
  const unsigned char* ReadControl(const unsigned char* p);
  const unsigned char* HandleWord(const TRtfWordInfo& word, std::int32_t param, bool hasParam, const unsigned char* p);
  const unsigned char* HandleSymbol(unsigned char symbol, const unsigned char* p);
  const unsigned char* SkipGroup(const unsigned char* p);
  const unsigned char* SkipBinary(std::int32_t count, const unsigned char* p) const;
  void HandleBodyWord(const TRtfWordInfo& word, std::int32_t param);
  void HandleFontTableWord(const TRtfWordInfo& word, std::int32_t param);
  void HandleRowWord(TRtfWordId id, std::int32_t param);
  void ResetCellDef();

  void OpenGroup();
  void CloseGroup();
  void PopGroup();

  void EmitBytes(const unsigned char* p, const unsigned char* q);
  void EmitByte(unsigned char byte);
  const unsigned char* EmitHexRun(unsigned char first, const unsigned char* p);
  void EmitChar(char16_t ch);
  void PrepareContent();
  void FlushPending();
  void EndParagraph();
  bool RoomFor(std::size_t characters);

  std::uint32_t CharIndex();
  std::uint32_t ParaIndex();
  std::uint32_t RowIndex();
  void ParaChanged() { FParaIndex = kDirty; }
  void RestorePara(std::uint32_t index);
  void CharChanged() { FState.CharIndex = kDirty; }

  void SetDocumentPage(std::int32_t number);
  void CommitStyle();
  void ApplyStyle(std::int32_t number);
  void SelectFont(std::int32_t rtfFont);
  void CommitFont();
  void CommitColor();
  void ResolveDefaultFont();
  TColorRef ColorAt(std::int32_t index) const;
  TColorRef CellShading() const;

  const unsigned char* FBegin;
  const unsigned char* FEnd;
  TRichDocument& FDoc;

  TGroupState FState;
  std::vector<TGroupState> FStack;
  bool FStop = false;
  bool FFailed = false;
  bool FStar = false;              // \* came just before
  std::int64_t FSkipBytes = 0;     // \ucN fallback still to skip
  std::int32_t FFootnotes = 0;     // footnotes met so far
  unsigned char FLeadByte = 0;     // first byte of a double-byte character

  const TCodePage* FDocPage;
  const TCodePage* FPlainPage;
  std::int32_t FDeff = 0;
  TCharFormat FPlainChar;

  TParaFormat FPara;
  std::uint32_t FParaIndex = 0;
  TTabKind FTabKind = TTabKind::Left;
  bool FPardSinceCell = false;
  bool FNestTab = false;  // a nested cell has ended: a tab goes before more text

  TPending FPending = TPending::None;
  std::uint32_t FPendingPara = 0;
  std::uint32_t FPendingRow = 0;

  TRowFormat FRowDef;
  TCellFormat FCellDef;
  TBorder* FBorderTarget = nullptr;
  std::int32_t FCellPattern = -1;     // \clcfpat
  std::int32_t FCellBackground = -1;  // \clcbpat
  std::int32_t FCellShading = 0;      // \clshdng, hundredths of a percent
  std::uint32_t FRowIndex = kDirty;

  std::unordered_map<std::int32_t, TFontRef> FFonts;
  bool FFontOpen = false;
  std::int32_t FFontNumber = 0;
  std::int32_t FFontCharset = 1;
  std::int32_t FFontCpg = 0;
  TFontFamily FFontFamily = TFontFamily::Nil;
  std::string FFontName;

  struct TStyle {
    TCharFormat Char;
    const TCodePage* Page = nullptr;
    std::uint32_t Para = 0;
  };
  std::unordered_map<std::int32_t, TStyle> FStyles;
  std::size_t FStyleSheetDepth = 0;
  std::int32_t FStyleNumber = 0;
  bool FStyleOpen = false;  // a style entry has begun and is not yet kept

  std::vector<TColorRef> FColors;
  std::int32_t FRed = -1, FGreen = -1, FBlue = -1;
};

bool TRtfParser::Run() {
  const unsigned char* p = FBegin;
  while (p < FEnd && !FStop) {
    switch (kByteClass[*p]) {
      case TByteClass::Text: p = ReadText(p); break;
      case TByteClass::Open: ++p; OpenGroup(); break;
      case TByteClass::Close: ++p; CloseGroup(); break;
      case TByteClass::Backslash: p = ReadControl(p + 1); break;
      case TByteClass::Ignored: ++p; break;
    }
  }
  if (FFailed) return false;
  const std::uint32_t para = FPending == TPending::Par ? FPendingPara : ParaIndex();
  const std::uint32_t row = FPending == TPending::Row ? FPendingRow : RowIndex();
  FDoc.Finish(para, row);
  return true;
}

const unsigned char* TRtfParser::ReadText(const unsigned char* p) {
  const unsigned char* q = p;
  while (q < FEnd && kByteClass[*q] == TByteClass::Text) ++q;
  if (FSkipBytes > 0) {
    const std::int64_t n = std::min<std::int64_t>(FSkipBytes, q - p);
    FSkipBytes -= n;
    p += n;
  }
  if (p == q) return q;
  switch (FState.Dest) {
    case TDest::Body:
      if (!FState.Hidden) EmitBytes(p, q);
      break;
    case TDest::FontTable:
      for (; p < q; ++p) {
        if (*p == ';') {
          CommitFont();
        } else if (FFontName.size() < kMaxFontNameBytes) {
          FFontName.push_back(static_cast<char>(*p));
        }
      }
      break;
    case TDest::ColorTable:
      for (; p < q; ++p) {
        if (*p == ';') CommitColor();
      }
      break;
    case TDest::NestProps:
      break;
    case TDest::StyleSheet:
      for (; p < q; ++p) {
        if (*p == ';') CommitStyle();
      }
      break;
  }
  return q;
}

const unsigned char* TRtfParser::ReadControl(const unsigned char* p) {
  if (p >= FEnd) return p;
  if (!IsLetter(*p)) return HandleSymbol(*p, p + 1);
  const unsigned char* q = p;
  std::uint64_t head = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (FEnd - q >= 8) {
      // Eight bytes at once: the letters among them, then the run of letters
      // at the start. Words are rarely longer than eight letters.
      std::uint64_t x;
      std::memcpy(&x, q, 8);
      constexpr std::uint64_t kOnes = 0x0101010101010101ull;
      const std::uint64_t folded = (x | 0x20 * kOnes) & 0x7F * kOnes;  // lower case, high bit off
      const std::uint64_t letter = (folded + 0x1F * kOnes) & ~(folded + 0x05 * kOnes) & ~x & 0x80 * kOnes;
      const std::uint64_t other = ~letter & 0x80 * kOnes;
      const int count = other == 0 ? 8 : std::countr_zero(other) >> 3;
      head = count == 8 ? x : x & ((std::uint64_t(1) << (8 * count)) - 1);
      q += count;
      if (count == 8) {
        while (q < FEnd && IsLetter(*q)) ++q;
      }
    }
  }
  if (q == p) {
    for (int i = 0; q < FEnd && IsLetter(*q); ++q, ++i) {
      if (i < 8) head |= static_cast<std::uint64_t>(*q) << (8 * i);
    }
  }
  const bool tooLong = q - p > kMaxControlWordLength;
  const std::string_view letters(reinterpret_cast<const char*>(p), static_cast<std::size_t>(q - p));

  bool hasParam = false;
  std::int64_t value = 0;
  q = ReadParameter(q, FEnd, kMaxParameter, hasParam, value);

  static const TRtfWordInfo kUnknownWord{};
  const TRtfWordInfo& word = tooLong ? kUnknownWord : LookupRtfWord(letters, head);
  return HandleWord(word, hasParam ? static_cast<std::int32_t>(value) : word.Default, hasParam, q);
}

const unsigned char* TRtfParser::HandleSymbol(unsigned char symbol, const unsigned char* p) {
  if (symbol == '\'') {
    int byte = -1;
    if (p < FEnd && HexValue(*p) >= 0) {
      byte = HexValue(*p++);
      if (p < FEnd && HexValue(*p) >= 0) byte = byte * 16 + HexValue(*p++);
    }
    if (FSkipBytes > 0) {
      --FSkipBytes;
      return p;
    }
    if (byte < 0) return p;
    if (FState.Dest == TDest::Body) {
      if (FState.Hidden) return p;
      if (FState.Page->IsDoubleByte() || FState.Caps) {
        EmitByte(static_cast<unsigned char>(byte));
        return p;
      }
      return EmitHexRun(static_cast<unsigned char>(byte), p);
    } else if (FState.Dest == TDest::FontTable && FFontName.size() < kMaxFontNameBytes) {
      FFontName.push_back(static_cast<char>(byte));
    }
    return p;
  }
  if (FSkipBytes > 0) {
    --FSkipBytes;
    return p;
  }
  // An escaped brace or backslash is a text byte, so it may be the trail byte of
  // a double-byte character; any other symbol ends one.
  const bool escaped = symbol == '\\' || symbol == '{' || symbol == '}';
  if (!escaped) FLeadByte = 0;
  if (symbol == '*') {
    FStar = true;
    return p;
  }
  FStar = false;
  if (FState.Dest != TDest::Body) {
    if (FState.Dest == TDest::FontTable && escaped && FFontName.size() < kMaxFontNameBytes) {
      FFontName.push_back(static_cast<char>(symbol));
    }
    return p;
  }
  switch (symbol) {
    case '\\':
    case '{':
    case '}':
      if (!FState.Hidden) EmitByte(symbol);
      break;
    case '~': EmitChar(0x00A0); break;
    case '_': EmitChar(0x2011); break;
    case '\r':
    case '\n': EndParagraph(); break;
    case '-': EmitChar(0x00AD); break;  // an optional hyphen: the view draws it only at a line break
    default: break;  // \: and \| mark index entries
  }
  return p;
}

const unsigned char* TRtfParser::HandleWord(const TRtfWordInfo& word, std::int32_t param, bool hasParam,
                                            const unsigned char* p) {
  if (word.Id == TRtfWordId::Bin) p = SkipBinary(hasParam ? param : 0, p);
  if (FSkipBytes > 0) {
    --FSkipBytes;
    return p;
  }
  const bool star = FStar;
  FStar = false;
  FLeadByte = 0;
  // A destination word outside any group of its own would swallow the whole
  // document; there it is ignored.
  const bool ownGroup = FStack.size() > 1;
  if (word.Id == TRtfWordId::Footnote && FState.Dest == TDest::Body) ++FFootnotes;
  if (word.Kind == TRtfWordKind::Skip || (star && word.Kind != TRtfWordKind::Destination)) {
    return ownGroup ? SkipGroup(p) : p;
  }
  if (FState.Dest == TDest::FontTable) {
    HandleFontTableWord(word, param);
    return p;
  }
  if (FState.Dest == TDest::NestProps) {
    if (word.Id == TRtfWordId::NestRow) HandleBodyWord(word, param);
    return p;
  }
  if (FState.Dest == TDest::StyleSheet) {
    // Only the formats of a style count; \s names the style being defined.
    if (word.Id == TRtfWordId::S) {
      FStyleNumber = param;
      FStyleOpen = true;
    } else if ((word.Id >= TRtfWordId::Plain && word.Id <= TRtfWordId::SCaps) ||
               (word.Id >= TRtfWordId::Pard && word.Id <= TRtfWordId::TqDec)) {
      HandleBodyWord(word, param);
      FStyleOpen = true;
    }
    return p;
  }
  if (FState.Dest == TDest::ColorTable) {
    if (word.Id == TRtfWordId::Red) FRed = std::clamp(param, 0, 255);
    if (word.Id == TRtfWordId::Green) FGreen = std::clamp(param, 0, 255);
    if (word.Id == TRtfWordId::Blue) FBlue = std::clamp(param, 0, 255);
    return p;
  }
  if (word.Kind == TRtfWordKind::Destination) {
    if (!ownGroup) return p;
    if (word.Id == TRtfWordId::FontTbl) {
      FState.Dest = TDest::FontTable;
      FFontOpen = false;
    } else if (word.Id == TRtfWordId::ColorTbl) {
      FState.Dest = TDest::ColorTable;
      FRed = FGreen = FBlue = -1;
    } else if (word.Id == TRtfWordId::NestTableProps) {
      FState.Dest = TDest::NestProps;
    } else if (word.Id == TRtfWordId::StyleSheet) {
      FState.Dest = TDest::StyleSheet;
      FStyleSheetDepth = FStack.size();
    }
    return p;
  }
  HandleBodyWord(word, param);
  return p;
}

void TRtfParser::HandleFontTableWord(const TRtfWordInfo& word, std::int32_t param) {
  switch (word.Id) {
    case TRtfWordId::F:
      if (FFontOpen) CommitFont();
      FFontOpen = true;
      FFontNumber = param;
      FFontCharset = 1;
      FFontCpg = 0;
      FFontFamily = TFontFamily::Nil;
      FFontName.clear();
      break;
    case TRtfWordId::FCharset: FFontCharset = param; break;
    case TRtfWordId::Cpg: FFontCpg = param; break;
    case TRtfWordId::FNil: FFontFamily = TFontFamily::Nil; break;
    case TRtfWordId::FRoman: FFontFamily = TFontFamily::Roman; break;
    case TRtfWordId::FSwiss: FFontFamily = TFontFamily::Swiss; break;
    case TRtfWordId::FModern: FFontFamily = TFontFamily::Modern; break;
    case TRtfWordId::FScript: FFontFamily = TFontFamily::Script; break;
    case TRtfWordId::FDecor: FFontFamily = TFontFamily::Decor; break;
    case TRtfWordId::FTech: FFontFamily = TFontFamily::Tech; break;
    case TRtfWordId::FBidi: FFontFamily = TFontFamily::Bidi; break;
    default: break;
  }
}

void TRtfParser::HandleBodyWord(const TRtfWordInfo& word, std::int32_t param) {
  TCharFormat& ch = FState.Char;
  const bool on = param != 0;
  switch (word.Id) {
    case TRtfWordId::Ansi: SetDocumentPage(1252); break;
    case TRtfWordId::Mac: SetDocumentPage(10000); break;
    case TRtfWordId::Pc: SetDocumentPage(437); break;
    case TRtfWordId::Pca: SetDocumentPage(850); break;
    case TRtfWordId::AnsiCpg: SetDocumentPage(param); break;
    case TRtfWordId::Deff: FDeff = param; break;
    case TRtfWordId::Uc: FState.Uc = std::max(param, 0); break;
    case TRtfWordId::U: {
      const std::int32_t code = param < 0 ? param + 65536 : param;
      if (!FState.Hidden) {
        if (code >= 0 && code <= 0xFFFF) {
          EmitChar(static_cast<char16_t>(code));
        } else if (code > 0xFFFF && code <= 0x10FFFF) {
          EmitChar(QChar::highSurrogate(static_cast<char32_t>(code)));
          EmitChar(QChar::lowSurrogate(static_cast<char32_t>(code)));
        } else {
          EmitChar(0xFFFD);
        }
      }
      FSkipBytes = FState.Uc;
      break;
    }

    case TRtfWordId::Par:
    case TRtfWordId::Sect:
    case TRtfWordId::Page:
    case TRtfWordId::Line:
    case TRtfWordId::Column:
    case TRtfWordId::SoftLine:
      EndParagraph();
      break;
    case TRtfWordId::Char:
      if (!FState.Hidden) EmitChar(static_cast<char16_t>(param));
      break;
    case TRtfWordId::ChFtn:
      // The footnote's text is not shown, but its automatic number in the
      // body is, as word processors show the reference mark.
      if (!FState.Hidden) {
        for (const QChar digit : QString::number(FFootnotes + 1)) EmitChar(digit.unicode());
      }
      break;

    case TRtfWordId::Plain:
      ch = FPlainChar;
      FState.Page = FPlainPage;
      FState.RtfFont = -1;
      FState.Hidden = FState.Caps = false;
      CharChanged();
      break;
    case TRtfWordId::B: ch.Bold = on; CharChanged(); break;
    case TRtfWordId::I: ch.Italic = on; CharChanged(); break;
    case TRtfWordId::Strike:
    case TRtfWordId::StrikeD: ch.Strike = on; CharChanged(); break;
    case TRtfWordId::Ul:
    case TRtfWordId::UlW: ch.Underline = on ? (word.Id == TRtfWordId::Ul ? TUnderline::Single : TUnderline::Words) : TUnderline::None; CharChanged(); break;
    case TRtfWordId::UlD: ch.Underline = on ? TUnderline::Dotted : TUnderline::None; CharChanged(); break;
    case TRtfWordId::UlDash:
    case TRtfWordId::UlDashD:
    case TRtfWordId::UlDashDd:
    case TRtfWordId::UlLDash:
    case TRtfWordId::UlThDash: ch.Underline = on ? TUnderline::Dash : TUnderline::None; CharChanged(); break;
    case TRtfWordId::UlThD:
    case TRtfWordId::UlTh: ch.Underline = on ? TUnderline::Thick : TUnderline::None; CharChanged(); break;
    case TRtfWordId::UlDb: ch.Underline = on ? TUnderline::Double : TUnderline::None; CharChanged(); break;
    case TRtfWordId::UlWave:
    case TRtfWordId::UlHWave:
    case TRtfWordId::UlUlDbWave: ch.Underline = on ? TUnderline::Wave : TUnderline::None; CharChanged(); break;
    case TRtfWordId::UlNone: ch.Underline = TUnderline::None; CharChanged(); break;
    case TRtfWordId::Super: ch.Script = TScript::Super; CharChanged(); break;
    case TRtfWordId::Sub: ch.Script = TScript::Sub; CharChanged(); break;
    case TRtfWordId::NoSuperSub: ch.Script = TScript::Normal; CharChanged(); break;
    case TRtfWordId::Up: ch.Script = on ? TScript::Super : TScript::Normal; CharChanged(); break;
    case TRtfWordId::Dn: ch.Script = on ? TScript::Sub : TScript::Normal; CharChanged(); break;
    case TRtfWordId::F: SelectFont(param); break;
    case TRtfWordId::Fs: ch.SizeHalfPoints = static_cast<std::uint16_t>(std::clamp(param, 0, 0xFFFF)); CharChanged(); break;
    case TRtfWordId::Cf: ch.Color = ColorAt(param); CharChanged(); break;
    case TRtfWordId::Cb:
    case TRtfWordId::Highlight:
    case TRtfWordId::ChCbPat: ch.Background = ColorAt(param); CharChanged(); break;
    case TRtfWordId::V: FState.Hidden = on; break;
    case TRtfWordId::Caps:
    case TRtfWordId::SCaps: FState.Caps = on; break;

    case TRtfWordId::Pard:
      if (FParaIndex != 0) {
        FPara = TParaFormat{};
        FParaIndex = 0;
      }
      FState.InTable = false;
      FTabKind = TTabKind::Left;
      FPardSinceCell = true;
      break;
    case TRtfWordId::Ql: FPara.Align = TAlign::Left; ParaChanged(); break;
    case TRtfWordId::Qc: FPara.Align = TAlign::Center; ParaChanged(); break;
    case TRtfWordId::Qr: FPara.Align = TAlign::Right; ParaChanged(); break;
    case TRtfWordId::Qj:
    case TRtfWordId::Qd: FPara.Align = TAlign::Justify; ParaChanged(); break;
    case TRtfWordId::Li:
    case TRtfWordId::Lin: FPara.LeftIndent = param; ParaChanged(); break;
    case TRtfWordId::Ri:
    case TRtfWordId::Rin: FPara.RightIndent = param; ParaChanged(); break;
    case TRtfWordId::Fi: FPara.FirstIndent = param; ParaChanged(); break;
    case TRtfWordId::Sb: FPara.SpaceBefore = param; ParaChanged(); break;
    case TRtfWordId::Sa: FPara.SpaceAfter = param; ParaChanged(); break;
    case TRtfWordId::Tx:
      if (FPara.Tabs.size() < kMaxTabStops) {
        const TTabStop stop{param, FTabKind};
        auto at = std::lower_bound(FPara.Tabs.begin(), FPara.Tabs.end(), param,
                                   [](const TTabStop& t, std::int32_t pos) { return t.Position < pos; });
        if (at != FPara.Tabs.end() && at->Position == param) {
          *at = stop;
        } else {
          FPara.Tabs.insert(at, stop);
        }
        ParaChanged();
      }
      FTabKind = TTabKind::Left;
      break;
    case TRtfWordId::Tb: FTabKind = TTabKind::Left; break;
    case TRtfWordId::Tqc: FTabKind = TTabKind::Center; break;
    case TRtfWordId::Tqr: FTabKind = TTabKind::Right; break;
    case TRtfWordId::TqDec: FTabKind = TTabKind::Decimal; break;

    case TRtfWordId::S: ApplyStyle(param); break;
    case TRtfWordId::InTbl: FState.InTable = true; break;
    case TRtfWordId::Cell:
      // A paragraph mark just before the cell mark still ends a paragraph of
      // its own (pandoc writes text\par\cell): the cell then ends with an
      // empty paragraph, as word processors show it.
      FNestTab = false;
      FlushPending();
      if (!RoomFor(1)) return;
      FDoc.EndCell(ParaIndex());
      FPardSinceCell = false;
      break;
    case TRtfWordId::Row:
      FNestTab = false;
      if (FPending == TPending::Row) break;  // that row has already ended
      FlushPending();
      if (!FDoc.InRow()) break;
      FPending = TPending::Row;
      FPendingRow = RowIndex();
      FPardSinceCell = false;
      break;
    case TRtfWordId::NestCell:
      // A nested table is flattened into its outer cell: its cells are
      // separated by a tab, its rows by a paragraph break.
      FNestTab = true;
      break;
    case TRtfWordId::NestRow:
      FNestTab = false;
      PrepareContent();
      FPending = TPending::Par;
      FPendingPara = ParaIndex();
      break;

    default:
      // Row and cell definitions; any other word does nothing in the body.
      HandleRowWord(word.Id, param);
      break;
  }
}

void TRtfParser::HandleRowWord(TRtfWordId id, std::int32_t param) {
  TBorder* const target = FBorderTarget;
  switch (id) {
    case TRtfWordId::TRowD:
      // Word defines every row anew; keeping the cell list's capacity spares
      // a few allocations per row.
      FRowDef.Left = FRowDef.Gap = 0;
      FRowDef.Align = TAlign::Left;
      FRowDef.Cells.clear();
      ResetCellDef();
      break;
    case TRtfWordId::TrGaph: FRowDef.Gap = param; break;
    case TRtfWordId::TrLeft: FRowDef.Left = param; break;
    case TRtfWordId::TrQl: FRowDef.Align = TAlign::Left; break;
    case TRtfWordId::TrQc: FRowDef.Align = TAlign::Center; break;
    case TRtfWordId::TrQr: FRowDef.Align = TAlign::Right; break;
    case TRtfWordId::CellX:
      FCellDef.RightEdge = param;
      FCellDef.Shading = CellShading();
      if (FRowDef.Cells.size() < kMaxRowCells) FRowDef.Cells.push_back(FCellDef);
      ResetCellDef();
      break;
    case TRtfWordId::ClBrdrT: FBorderTarget = &FCellDef.Top; break;
    case TRtfWordId::ClBrdrL: FBorderTarget = &FCellDef.Left; break;
    case TRtfWordId::ClBrdrB: FBorderTarget = &FCellDef.Bottom; break;
    case TRtfWordId::ClBrdrR: FBorderTarget = &FCellDef.Right; break;
    case TRtfWordId::OtherBorder: FBorderTarget = nullptr; break;
    case TRtfWordId::BrdrS: if (target) target->Style = TBorderStyle::Single; break;
    case TRtfWordId::BrdrTh: if (target) target->Style = TBorderStyle::Thick; break;
    case TRtfWordId::BrdrDb: if (target) target->Style = TBorderStyle::Double; break;
    case TRtfWordId::BrdrDot: if (target) target->Style = TBorderStyle::Dotted; break;
    case TRtfWordId::BrdrDash: if (target) target->Style = TBorderStyle::Dashed; break;
    case TRtfWordId::BrdrNone: if (target) target->Style = TBorderStyle::None; break;
    case TRtfWordId::BrdrW: if (target) target->Width = static_cast<std::uint16_t>(std::clamp(param, 0, 0xFFFF)); break;
    case TRtfWordId::BrdrCf: if (target) target->Color = ColorAt(param); break;
    case TRtfWordId::ClCbPat: FCellBackground = param; break;
    case TRtfWordId::ClCfPat: FCellPattern = param; break;
    case TRtfWordId::ClShdng: FCellShading = std::clamp(param, 0, 10000); break;
    case TRtfWordId::ClMgf: FCellDef.HorzMerge = TMerge::First; break;
    case TRtfWordId::ClMrg: FCellDef.HorzMerge = TMerge::Continue; break;
    case TRtfWordId::ClVmgf: FCellDef.VertMerge = TMerge::First; break;
    case TRtfWordId::ClVmrg: FCellDef.VertMerge = TMerge::Continue; break;
    case TRtfWordId::ClVertAlT: FCellDef.VertAlign = TVertAlign::Top; break;
    case TRtfWordId::ClVertAlC: FCellDef.VertAlign = TVertAlign::Center; break;
    case TRtfWordId::ClVertAlB: FCellDef.VertAlign = TVertAlign::Bottom; break;
    default: return;
  }
  FRowIndex = kDirty;
}

void TRtfParser::ResetCellDef() {
  FCellDef = TCellFormat{};
  FBorderTarget = nullptr;
  FCellPattern = FCellBackground = -1;
  FCellShading = 0;
}

const unsigned char* TRtfParser::SkipBinary(std::int32_t count, const unsigned char* p) const {
  return p + std::min<std::ptrdiff_t>(std::max(count, 0), FEnd - p);
}

// Skips the rest of the open group without reading it: only braces, escaped
// braces and \binN data are looked at, so pictures and embedded objects cost
// a scan. The depth is a counter, so nesting here is never a limit.
const unsigned char* TRtfParser::SkipGroup(const unsigned char* p) {
  std::int64_t depth = 1;
  while (p < FEnd) {
    while (p < FEnd && !kSkipStop[*p]) ++p;
    if (p >= FEnd) break;
    const unsigned char c = *p++;
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) {
        PopGroup();
        return p;
      }
    } else if (p < FEnd) {
      if (*p == '\\' || *p == '{' || *p == '}') {
        ++p;
      } else if (FEnd - p > 3 && p[0] == 'b' && p[1] == 'i' && p[2] == 'n' && !IsLetter(p[3])) {
        bool hasCount = false;
        std::int64_t count = 0;
        // Not capped at kMaxParameter: binary data of over 2 GB is still skipped whole.
        p = ReadParameter(p + 3, FEnd, std::numeric_limits<std::int64_t>::max(), hasCount, count);
        if (count > 0) p += std::min<std::int64_t>(count, FEnd - p);
      }
    }
  }
  // The file ends inside the skipped group: nothing of it shows anyway.
  FStop = true;
  return FEnd;
}

void TRtfParser::OpenGroup() {
  FSkipBytes = 0;
  FStar = false;
  FLeadByte = 0;
  if (FStack.size() >= static_cast<std::size_t>(kMaxGroupDepth)) {
    FFailed = FStop = true;
    return;
  }
  FState.ParaIndex = ParaIndex();
  FStack.push_back(FState);
  if (FState.Dest == TDest::StyleSheet && FStack.size() == FStyleSheetDepth + 1) {
    // An entry of the style sheet starts from the document's defaults.
    FState.Char = FPlainChar;
    FState.CharIndex = kDirty;
    FPara = TParaFormat{};
    ParaChanged();
    FStyleNumber = 0;
    FStyleOpen = false;
  }
}

void TRtfParser::CloseGroup() {
  FSkipBytes = 0;
  FStar = false;
  FLeadByte = 0;
  // A brace that would close the outermost group is stray: the text after it
  // is still read, so a damaged file loses nothing.
  if (FStack.size() <= 1) return;
  const TDest closing = FState.Dest;
  if (closing == TDest::FontTable && FFontOpen) CommitFont();
  if (closing == TDest::ColorTable && (FRed >= 0 || FGreen >= 0 || FBlue >= 0)) CommitColor();
  if (closing == TDest::StyleSheet && FStyleOpen) CommitStyle();
  PopGroup();
  if (closing == TDest::FontTable && FState.Dest != TDest::FontTable) ResolveDefaultFont();
}

void TRtfParser::PopGroup() {
  if (FStack.empty()) return;
  FState = FStack.back();
  FStack.pop_back();
  RestorePara(FState.ParaIndex);
}

void TRtfParser::RestorePara(std::uint32_t index) {
  if (index == FParaIndex) return;
  FPara = FDoc.ParaFormats()[index];
  FParaIndex = index;
}

bool TRtfParser::RoomFor(std::size_t characters) {
  // Room for the text plus the CR LF of a pending paragraph end.
  if (static_cast<std::size_t>(FDoc.Text().size()) + characters + 2 <= kMaxTextLength) return true;
  FStop = true;
  return false;
}

void TRtfParser::FlushPending() {
  switch (FPending) {
    case TPending::None: return;
    case TPending::Par: FDoc.EndParagraph(FPendingPara); break;
    case TPending::Row: FDoc.EndRow(FPendingRow); break;
  }
  FPending = TPending::None;
}

void TRtfParser::PrepareContent() {
  FlushPending();
  if (FDoc.InRow()) {
    // A paragraph that left the table after its last cell ends the row even
    // when the file never wrote \row.
    if (!FState.InTable && FPardSinceCell) FDoc.EndRow(RowIndex());
  } else if (FState.InTable) {
    FDoc.EnterRow();
    FPardSinceCell = false;
  }
  if (FNestTab) {
    FNestTab = false;
    FDoc.AppendChar(u'\t', CharIndex());
  }
}

void TRtfParser::EndParagraph() {
  if (!RoomFor(0)) return;
  PrepareContent();
  FPending = TPending::Par;
  FPendingPara = ParaIndex();
}

void TRtfParser::EmitChar(char16_t ch) {
  if (!RoomFor(1)) return;
  PrepareContent();
  if (FState.Caps) ch = static_cast<char16_t>(QChar::toUpper(static_cast<char32_t>(ch)));
  FDoc.AppendChar(ch, CharIndex());
}

void TRtfParser::EmitByte(unsigned char byte) {
  const TCodePage& page = *FState.Page;
  if (page.IsDoubleByte()) {
    if (FLeadByte != 0) {
      const char16_t ch = page.Pair(FLeadByte, byte);
      FLeadByte = 0;
      EmitChar(ch);
      return;
    }
    if (page.IsLeadByte(byte)) {
      FLeadByte = byte;
      return;
    }
  }
  EmitChar(page.Byte(byte));
}

// Text in a code page other than ASCII is mostly runs of \'hh: decode the whole
// run at once instead of one character at a time.
const unsigned char* TRtfParser::EmitHexRun(unsigned char first, const unsigned char* p) {
  const char16_t* table = FState.Page->ByteTable();
  char16_t buffer[256];
  std::size_t n = 0;
  buffer[n++] = table[first];
  while (n < std::size(buffer) && FEnd - p >= 4 && p[0] == '\\' && p[1] == '\'') {
    const int high = HexValue(p[2]);
    const int low = HexValue(p[3]);
    if (high < 0 || low < 0) break;
    buffer[n++] = table[high * 16 + low];
    p += 4;
  }
  if (!RoomFor(n)) return p;
  PrepareContent();
  FDoc.AppendText(QStringView(buffer, static_cast<qsizetype>(n)), CharIndex());
  return p;
}

void TRtfParser::EmitBytes(const unsigned char* p, const unsigned char* q) {
  const TCodePage& page = *FState.Page;
  if (page.IsDoubleByte() || FState.Caps) {
    for (; p < q && !FStop; ++p) EmitByte(*p);
    return;
  }
  if (!RoomFor(static_cast<std::size_t>(q - p))) {
    q = p + std::max<std::ptrdiff_t>(0, std::ptrdiff_t(kMaxTextLength) - 2 - FDoc.Text().size());
  }
  PrepareContent();
  const std::uint32_t format = CharIndex();
  const char16_t* table = page.ByteTable();
  char16_t buffer[2048];
  while (p < q) {
    const std::ptrdiff_t n = std::min<std::ptrdiff_t>(q - p, std::ssize(buffer));
    for (std::ptrdiff_t i = 0; i < n; ++i) buffer[i] = table[p[i]];
    FDoc.AppendText(QStringView(buffer, n), format);
    p += n;
  }
}

std::uint32_t TRtfParser::CharIndex() {
  if (FState.CharIndex == kDirty) FState.CharIndex = FDoc.InternCharFormat(FState.Char);
  return FState.CharIndex;
}

std::uint32_t TRtfParser::ParaIndex() {
  if (FParaIndex == kDirty) FParaIndex = FDoc.InternParaFormat(FPara);
  return FParaIndex;
}

std::uint32_t TRtfParser::RowIndex() {
  if (FRowIndex == kDirty) FRowIndex = FDoc.InternRowFormat(FRowDef);
  return FRowIndex;
}

void TRtfParser::CommitStyle() {
  FStyleOpen = false;
  if (FStyles.size() >= kMaxStyles && FStyles.find(FStyleNumber) == FStyles.end()) return;
  FStyles.insert_or_assign(FStyleNumber, TStyle{FState.Char, FState.Page, ParaIndex()});
}

// Word writes a style's formats out after \s as well; applying the style
// first gives the same result, and gives a file that relies on its style
// sheet the formats it means.
void TRtfParser::ApplyStyle(std::int32_t number) {
  const auto found = FStyles.find(number);
  if (found == FStyles.end()) return;
  FState.Char = found->second.Char;
  FState.Page = found->second.Page;
  CharChanged();
  RestorePara(found->second.Para);
}

void TRtfParser::SetDocumentPage(std::int32_t number) {
  FDocPage = &TCodePage::ForNumber(number);
  // Text in the default font follows the document's page until a font table
  // gives that font a character set of its own.
  if (FFonts.find(FDeff) == FFonts.end()) {
    FPlainPage = FDocPage;
    if (FState.RtfFont < 0) FState.Page = FDocPage;
  }
}

void TRtfParser::SelectFont(std::int32_t rtfFont) {
  FState.RtfFont = rtfFont;
  const auto found = FFonts.find(rtfFont);
  if (found != FFonts.end()) {
    FState.Char.Font = found->second.Index;
    FState.Page = found->second.Page;
  } else {
    FState.Char.Font = kNoFont;
    FState.Page = FDocPage;
  }
  CharChanged();
}

void TRtfParser::CommitFont() {
  if (!FFontOpen) return;
  FFontOpen = false;
  const TCodePage& page = FFontCpg > 0 ? TCodePage::ForNumber(FFontCpg) : TCodePage::ForCharset(FFontCharset, *FDocPage);
  QString name;
  name.reserve(static_cast<qsizetype>(FFontName.size()));
  for (std::size_t i = 0; i < FFontName.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(FFontName[i]);
    if (page.IsDoubleByte() && page.IsLeadByte(b) && i + 1 < FFontName.size()) {
      name.append(QChar(page.Pair(b, static_cast<unsigned char>(FFontName[++i]))));
    } else {
      name.append(QChar(page.Byte(b)));
    }
  }
  FFontName.clear();
  if (FDoc.Fonts().size() >= kMaxFonts) return;  // later fonts read as the window font
  const TFontRef ref{FDoc.AddFont(TFontInfo{name.trimmed(), FFontFamily, {}, TFontPitch::Default}), &page};
  FFonts.insert_or_assign(FFontNumber, ref);
}

void TRtfParser::CommitColor() {
  if (FColors.size() < kMaxColors) {
    const bool automatic = FRed < 0 && FGreen < 0 && FBlue < 0;
    FColors.push_back(automatic ? kAutoColor
                                : static_cast<TColorRef>(std::max(FRed, 0) << 16 | std::max(FGreen, 0) << 8 |
                                                         std::max(FBlue, 0)));
  }
  FRed = FGreen = FBlue = -1;
}

void TRtfParser::ResolveDefaultFont() {
  const auto found = FFonts.find(FDeff);
  FPlainChar = TCharFormat{};
  FPlainPage = FDocPage;
  if (found != FFonts.end()) {
    FPlainChar.Font = found->second.Index;
    FPlainPage = found->second.Page;
  }
  if (FState.RtfFont < 0) {
    FState.Char.Font = FPlainChar.Font;
    FState.Page = FPlainPage;
    CharChanged();
  }
}

TColorRef TRtfParser::ColorAt(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= FColors.size()) return kAutoColor;
  return FColors[static_cast<std::size_t>(index)];
}

TColorRef TRtfParser::CellShading() const {
  const TColorRef background = FCellBackground >= 0 ? ColorAt(FCellBackground) : kAutoColor;
  if (FCellShading == 0) return background;
  const TColorRef back = background == kAutoColor ? kWhite : background;
  const TColorRef pattern = FCellPattern >= 0 && ColorAt(FCellPattern) != kAutoColor ? ColorAt(FCellPattern) : kBlack;
  TColorRef mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::int32_t b = static_cast<std::int32_t>(back >> shift & 0xFF);
    const std::int32_t f = static_cast<std::int32_t>(pattern >> shift & 0xFF);
    mixed |= static_cast<TColorRef>((b * (10000 - FCellShading) + f * FCellShading + 5000) / 10000) << shift;
  }
  return mixed;
}

}  // namespace

bool ParseRtf(QByteArrayView bytes, TRichDocument& document) {
  TRtfParser parser(bytes, document);
  return parser.Run();
}
