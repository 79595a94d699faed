/*
 * Holds the row definition being read and recognises one that repeats. Row words change the row at
 * once, while cell words fill a pending cell that joins the row at \cellx and is then cleared. A
 * change to the format drops its cached index, so the next row interns it again. For repeats,
 * Start opens a recording, Word and UnknownWord extend it, and Stop keeps its byte span together
 * with the resulting definition. Match later compares incoming bytes with that span and, when they
 * agree, copies the definition out instead of having the words read.
 */
#include "rtf/TRtfRowDefinition.h"

#include "rtf/TRtfLimits.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr TColorRef kWhite = 0x00FFFFFFu;
constexpr TColorRef kBlack = 0x00000000u;

}  // namespace

// Each word changes one property and leaves the others, so a width or colour given before the kind
// survives it, and of two kinds the later wins. An id not listed changes nothing.
void ApplyBorderWord(TBorder& border, TRtfWordId id, std::int32_t param, const TRtfColorTable& colors) {
  switch (id) {
  case TRtfWordId::BrdrS: border.Style = TBorderStyle::Single; break;
  case TRtfWordId::BrdrHair: border.Style = TBorderStyle::Hairline; break;
  case TRtfWordId::BrdrTh: border.Style = TBorderStyle::Thick; break;
  case TRtfWordId::BrdrDb: border.Style = TBorderStyle::Double; break;
  case TRtfWordId::BrdrDot: border.Style = TBorderStyle::Dotted; break;
  case TRtfWordId::BrdrDash: border.Style = TBorderStyle::Dashed; break;
  case TRtfWordId::BrdrDashDot: border.Style = TBorderStyle::DashDot; break;
  case TRtfWordId::BrdrDashDd: border.Style = TBorderStyle::DashDotDot; break;
  case TRtfWordId::BrdrTriple: border.Style = TBorderStyle::Triple; break;
  case TRtfWordId::BrdrThTn: border.Style = TBorderStyle::ThickThin; break;
  case TRtfWordId::BrdrTnTh: border.Style = TBorderStyle::ThinThick; break;
  case TRtfWordId::BrdrTnThTn: border.Style = TBorderStyle::ThinThickThin; break;
  case TRtfWordId::BrdrWavy: border.Style = TBorderStyle::Wavy; break;
  case TRtfWordId::BrdrEmboss: border.Style = TBorderStyle::Emboss; break;
  case TRtfWordId::BrdrEngrave: border.Style = TBorderStyle::Engrave; break;
  case TRtfWordId::BrdrNone: border.Style = TBorderStyle::None; break;
  // Clamped before narrowing to 16 bits: 70000 becomes 65535, where a bare cast would wrap it to
  // 4464, and a negative width becomes 0.
  case TRtfWordId::BrdrW: border.Width = static_cast<std::uint16_t>(std::clamp(param, 0, 0xFFFF)); break;
  case TRtfWordId::BrdrCf: border.Color = colors.At(param); break;
  // A flag of the border, not a kind: \brdrs\brdrsh is a single line with a shadow.
  case TRtfWordId::BrdrSh: border.Shadow = true; break;
  case TRtfWordId::BrSp: border.Space = static_cast<std::uint16_t>(std::clamp(param, 0, 0xFFFF)); break;
  default: break;
  }
}

TColorRef MixShading(TColorRef background, TColorRef pattern, std::int32_t shading) {
  // Without shading the background is returned as it is, so an auto background stays auto rather
  // than turning into plain white.
  if (shading <= 0) return background;
  const TColorRef back = background == kAutoColor ? kWhite : background;
  const TColorRef fore = pattern == kAutoColor ? kBlack : pattern;
  // Beyond 10000 the background's weight, 10000 - shading, would be negative and a channel could
  // leave 0 to 255, spilling into its neighbours.
  shading = std::min(shading, 10000);
  TColorRef mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::int32_t b = static_cast<std::int32_t>(back >> shift & 0xFF);
    const std::int32_t f = static_cast<std::int32_t>(fore >> shift & 0xFF);
    // Adding 5000 rounds to nearest. Auto colours at shading 2500 give (255 * 7500 + 0 * 2500 +
    // 5000) / 10000 = 191 in each channel, or 0x00BFBFBF.
    mixed |= static_cast<TColorRef>((b * (10000 - shading) + f * shading + 5000) / 10000) << shift;
  }
  return mixed;
}

TPadding TRtfPadding::Resolve() const {
  auto side = [&](int i) {
    // Unit 3 counts even before a value has come and then gives a padding of 0, which is not the
    // same as kNoPadding. A value of 100 with no unit gives 100; a unit of 0 read later turns it
    // into kNoPadding.
    const bool twips = Unit[i] == 3 || (Unit[i] == kNoUnit && Given[i]);
    return twips ? static_cast<std::int16_t>(std::clamp(Value[i], 0, 0x7FFF)) : kNoPadding;
  };
  return TPadding{side(0), side(1), side(2), side(3)};
}

void TRtfRowDefinition::BorderWord(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors) {
  // With no side named, as after \trowd, \cellx or a border of another kind, the word is dropped.
  if (TBorder* target = Target()) {
    ApplyBorderWord(*target, id, param, colors);
    FIndex = kNotInterned;
  }
}

void TRtfRowDefinition::Word(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors) {
  switch (id) {
  case TRtfWordId::TRowD:
    // Word defines every row anew; keeping the cell list's capacity spares
    // a few allocations per row.
    FRow.Left = FRow.Gap = FRow.Height = 0;
    FRow.Align = TAlign::Left;
    FRow.Header = false;
    // The raw values and units must go along with the resolved padding, or the next padding word
    // would resolve the previous row's sides back in.
    FRowPadding = TRtfPadding{};
    FRow.Padding = TPadding{};
    FRow.Cells.clear();
    // Also discards cell words not yet closed by \cellx. Anything that outlived \trowd would make
    // the result depend on earlier rows, and taking a repeated definition relies on it not doing
    // so.
    ResetCell();
    break;
  case TRtfWordId::TrGaph: FRow.Gap = param; break;
  case TRtfWordId::TrLeft: FRow.Left = param; break;
  case TRtfWordId::TrQl: FRow.Align = TAlign::Left; break;
  case TRtfWordId::TrQc: FRow.Align = TAlign::Center; break;
  case TRtfWordId::TrQr: FRow.Align = TAlign::Right; break;
  case TRtfWordId::TrHdr: FRow.Header = param != 0; break;
  case TRtfWordId::CellX:
    FCell.RightEdge = param;
    // Worked out only now because the two colours and the shading may come in any order before
    // \cellx.
    FCell.Shading = CellShading(colors);
    // Cells past the limit are dropped, but the pending cell is still reset below, so its formats
    // do not leak into a later one.
    if (FRow.Cells.size() < kMaxRowFormatCells) FRow.Cells.push_back(FCell);
    ResetCell();
    break;
  case TRtfWordId::ClBrdrT: FSide = TSide::Top; break;
  case TRtfWordId::ClBrdrL: FSide = TSide::Left; break;
  case TRtfWordId::ClBrdrB: FSide = TSide::Bottom; break;
  case TRtfWordId::ClBrdrR: FSide = TSide::Right; break;
  case TRtfWordId::OtherBorder: FSide = TSide::None; break;
  case TRtfWordId::TrRh: FRow.Height = param; break;
  case TRtfWordId::TrPaddL:
    FRowPadding.Value[0] = param;
    FRowPadding.Given[0] = true;
    // Resolved again after each value or unit word, so their order does not matter: unit 3 and
    // then 108 gives 0 first and 108 in the end.
    FRow.Padding = FRowPadding.Resolve();
    break;
  case TRtfWordId::TrPaddT:
    FRowPadding.Value[1] = param;
    FRowPadding.Given[1] = true;
    FRow.Padding = FRowPadding.Resolve();
    break;
  case TRtfWordId::TrPaddR:
    FRowPadding.Value[2] = param;
    FRowPadding.Given[2] = true;
    FRow.Padding = FRowPadding.Resolve();
    break;
  case TRtfWordId::TrPaddB:
    FRowPadding.Value[3] = param;
    FRowPadding.Given[3] = true;
    FRow.Padding = FRowPadding.Resolve();
    break;
  case TRtfWordId::TrPaddFL:
    FRowPadding.Unit[0] = param;
    FRow.Padding = FRowPadding.Resolve();
    break;
  case TRtfWordId::TrPaddFT:
    FRowPadding.Unit[1] = param;
    FRow.Padding = FRowPadding.Resolve();
    break;
  case TRtfWordId::TrPaddFR:
    FRowPadding.Unit[2] = param;
    FRow.Padding = FRowPadding.Resolve();
    break;
  case TRtfWordId::TrPaddFB:
    FRowPadding.Unit[3] = param;
    FRow.Padding = FRowPadding.Resolve();
    break;
  // Word writes a cell's left padding as \clpadt and its top one as \clpadl, and Word
  // and the office suite read them so: they are taken swapped, units too.
  case TRtfWordId::ClPadL:
    FCellPadding.Value[1] = param;
    FCellPadding.Given[1] = true;
    FCell.Padding = FCellPadding.Resolve();
    break;
  case TRtfWordId::ClPadT:
    FCellPadding.Value[0] = param;
    FCellPadding.Given[0] = true;
    FCell.Padding = FCellPadding.Resolve();
    break;
  case TRtfWordId::ClPadR:
    FCellPadding.Value[2] = param;
    FCellPadding.Given[2] = true;
    FCell.Padding = FCellPadding.Resolve();
    break;
  case TRtfWordId::ClPadB:
    FCellPadding.Value[3] = param;
    FCellPadding.Given[3] = true;
    FCell.Padding = FCellPadding.Resolve();
    break;
  case TRtfWordId::ClPadFL:
    FCellPadding.Unit[1] = param;
    FCell.Padding = FCellPadding.Resolve();
    break;
  case TRtfWordId::ClPadFT:
    FCellPadding.Unit[0] = param;
    FCell.Padding = FCellPadding.Resolve();
    break;
  case TRtfWordId::ClPadFR:
    FCellPadding.Unit[2] = param;
    FCell.Padding = FCellPadding.Resolve();
    break;
  case TRtfWordId::ClPadFB:
    FCellPadding.Unit[3] = param;
    FCell.Padding = FCellPadding.Resolve();
    break;
  case TRtfWordId::ClTxLrTb: FCell.Flow = TTextFlow::Horizontal; break;
  case TRtfWordId::ClTxTbRl: FCell.Flow = TTextFlow::TopToBottom; break;
  case TRtfWordId::ClTxBtLr: FCell.Flow = TTextFlow::BottomToTop; break;
  case TRtfWordId::ClCbPat: FBackground = param; break;
  case TRtfWordId::ClCfPat: FPattern = param; break;
  case TRtfWordId::ClShdng: FShading = std::clamp(param, 0, 10000); break;
  case TRtfWordId::ClMgf: FCell.HorzMerge = TMerge::First; break;
  case TRtfWordId::ClMrg: FCell.HorzMerge = TMerge::Continue; break;
  case TRtfWordId::ClVmgf: FCell.VertMerge = TMerge::First; break;
  case TRtfWordId::ClVmrg: FCell.VertMerge = TMerge::Continue; break;
  case TRtfWordId::ClVertAlT: FCell.VertAlign = TVertAlign::Top; break;
  case TRtfWordId::ClVertAlC: FCell.VertAlign = TVertAlign::Center; break;
  case TRtfWordId::ClVertAlB: FCell.VertAlign = TVertAlign::Bottom; break;
  default: return;
  }
  // Reached only by words handled above; an unhandled one returns early and keeps the index, since
  // the format has not changed.
  FIndex = kNotInterned;
  FRepeated = false;
}

void TRtfRowDefinition::ResetCell() {
  FCell = TCellFormat{};
  FSide = TSide::None;
  // -1 means that no colour was named; 0 cannot serve, being an index that is looked up in the
  // colour table.
  FPattern = FBackground = -1;
  FShading = 0;
  FCellPadding = TRtfPadding{};
}

// The border points into the pending cell, so border words must come before the \cellx that copies
// it into the row.
TBorder* TRtfRowDefinition::Target() {
  switch (FSide) {
  case TSide::None: return nullptr;
  case TSide::Top: return &FCell.Top;
  case TSide::Left: return &FCell.Left;
  case TSide::Bottom: return &FCell.Bottom;
  case TSide::Right: return &FCell.Right;
  }
  return nullptr;
}

TColorRef TRtfRowDefinition::CellShading(const TRtfColorTable& colors) const {
  const TColorRef background = FBackground >= 0 ? colors.At(FBackground) : kAutoColor;
  const TColorRef pattern = FPattern >= 0 ? colors.At(FPattern) : kAutoColor;
  return MixShading(background, pattern, FShading);
}

namespace {

constexpr bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Past a parameter's sign and digits, as the tokenizer reads them.
const unsigned char* SkipParameter(const unsigned char* p, const unsigned char* end) {
  // A minus sign counts only with a digit after it; otherwise it is text and has to match byte for
  // byte.
  if (p < end && *p == '-' && p + 1 < end && IsDigit(p[1])) ++p;
  while (p < end && IsDigit(*p)) ++p;
  return p;
}

// A byte that ends a control word wherever it stands, and is never part of
// the next token's text.
bool EndsWord(const unsigned char* p, const unsigned char* end) {
  return p < end && (*p == '\\' || *p == '{' || *p == '}' || *p == '\r' || *p == '\n');
}

// The letters after the backslash are exactly word.
bool IsWord(const unsigned char* p, const unsigned char* end, std::string_view word) {
  const std::size_t n = word.size();
  if (static_cast<std::size_t>(end - p) < n + 1 || std::memcmp(p + 1, word.data(), n) != 0) return false;
  // The letter check keeps "irow" from matching the start of \irowband. A word that ends with the
  // bytes counts as whole.
  return p + 1 + n == end || !IsLetter(p[1 + n]);
}

}  // namespace

void TRtfRowDefinitionRepeat::UnknownWord(const unsigned char* begin, const unsigned char* end,
                                          const unsigned char* bytesEnd) {
  // Every unknown word extends the recorded span, but only the two below leave a hole; the
  // parameters of others must repeat exactly.
  FLast = end;
  std::size_t letters = 0;
  if (IsWord(begin, bytesEnd, "irow")) {
    letters = 4;
  } else if (IsWord(begin, bytesEnd, "irowband")) {
    letters = 8;
  } else {
    return;
  }
  const unsigned char* param = begin + 1 + letters;
  // For \irow12 starting 40 bytes into the definition the hole is at offset 45 with length 2. A
  // space after the digits stays outside it and is compared.
  FHoles.push_back(THole{static_cast<std::uint32_t>(param - FBegin),
                         static_cast<std::uint32_t>(SkipParameter(param, bytesEnd) - param)});
}

// When the new recording cannot be kept, the function returns before touching the kept one, which
// stays usable for Match.
void TRtfRowDefinitionRepeat::Stop(const TRtfRowDefinition& result, const unsigned char* bytesEnd, std::uint8_t mark) {
  FRecording = false;
  if (!EndsWord(FLast, bytesEnd)) return;
  // Offsets are 32-bit; a definition of gigabytes is read as it comes.
  if (FLast - FBegin > 0x7FFFFFFF) return;
  FKept = true;
  // Only pointers are kept, not a copy of the bytes, so the text being read must stay in memory
  // and unchanged while Match may be called.
  FKeptBegin = FBegin;
  FKeptEnd = FLast;
  // Swapping hands the old vector's storage to the next recording, and Start clears its contents.
  FKeptHoles.swap(FHoles);
  FKeptGeneration = FGeneration;
  FKeptMark = mark;
  FKeptResult = result;
}

const unsigned char* TRtfRowDefinitionRepeat::Match(const unsigned char* p, const unsigned char* end,
                                                    std::size_t colorGeneration, TRtfRowDefinition& result,
                                                    std::uint8_t& mark) const {
  // The kept result holds colours already looked up, so after a change of the colour table the
  // same bytes could mean other colours.
  if (!FKept || colorGeneration != FKeptGeneration) return nullptr;
  const unsigned char* kept = FKeptBegin;
  for (const THole& hole : FKeptHoles) {
    // The fixed bytes up to the next hole. With \trowd\irow1\cellx100 kept and
    // \trowd\irow12\cellx100 read, the first 11 bytes are compared, then one digit is passed in
    // the kept span and two in the text.
    const std::size_t same = static_cast<std::size_t>(FKeptBegin + hole.Offset - kept);
    if (static_cast<std::size_t>(end - p) < same || std::memcmp(kept, p, same) != 0) return nullptr;
    kept += same + hole.Length;
    p = SkipParameter(p + same, end);
  }
  // The bytes after the last hole, or the whole span when there are no holes; in that example the
  // 9 bytes of \cellx100.
  const std::size_t same = static_cast<std::size_t>(FKeptEnd - kept);
  if (static_cast<std::size_t>(end - p) < same || std::memcmp(kept, p, same) != 0) return nullptr;
  p += same;
  // The last word could run on in the text: after \cellx100 another 0 would make it \cellx1000, a
  // different edge.
  if (!EndsWord(p, end)) return nullptr;
  // The last repeat's format, if interned since, is this one's too.
  if (result.FRepeated && result.FIndex != TRtfRowDefinition::kNotInterned) FKeptResult.FIndex = result.FIndex;
  // Written only once everything has matched, so a failed match leaves the caller's definition and
  // mark as they were.
  result = FKeptResult;
  result.FRepeated = true;
  mark = FKeptMark;
  return p;
}
