#include "rtf/TRtfRowDefinition.h"

#include "rtf/TRtfLimits.h"

#include <algorithm>

namespace {

constexpr TColorRef kWhite = 0x00FFFFFFu;
constexpr TColorRef kBlack = 0x00000000u;

}  // namespace

void TRtfRowDefinition::Word(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors) {
  TBorder* const target = Target();
  switch (id) {
    case TRtfWordId::TRowD:
      // Word defines every row anew; keeping the cell list's capacity spares
      // a few allocations per row.
      FRow.Left = FRow.Gap = 0;
      FRow.Align = TAlign::Left;
      FRow.Header = false;
      FRow.Cells.clear();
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
      FCell.Shading = CellShading(colors);
      if (FRow.Cells.size() < kMaxRowCells) FRow.Cells.push_back(FCell);
      ResetCell();
      break;
    case TRtfWordId::ClBrdrT: FSide = TSide::Top; break;
    case TRtfWordId::ClBrdrL: FSide = TSide::Left; break;
    case TRtfWordId::ClBrdrB: FSide = TSide::Bottom; break;
    case TRtfWordId::ClBrdrR: FSide = TSide::Right; break;
    case TRtfWordId::OtherBorder: FSide = TSide::None; break;
    case TRtfWordId::BrdrS: if (target) target->Style = TBorderStyle::Single; break;
    case TRtfWordId::BrdrTh: if (target) target->Style = TBorderStyle::Thick; break;
    case TRtfWordId::BrdrDb: if (target) target->Style = TBorderStyle::Double; break;
    case TRtfWordId::BrdrDot: if (target) target->Style = TBorderStyle::Dotted; break;
    case TRtfWordId::BrdrDash: if (target) target->Style = TBorderStyle::Dashed; break;
    case TRtfWordId::BrdrNone: if (target) target->Style = TBorderStyle::None; break;
    case TRtfWordId::BrdrW: if (target) target->Width = static_cast<std::uint16_t>(std::clamp(param, 0, 0xFFFF)); break;
    case TRtfWordId::BrdrCf: if (target) target->Color = colors.At(param); break;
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
  FIndex = kNotInterned;
}

void TRtfRowDefinition::ResetCell() {
  FCell = TCellFormat{};
  FSide = TSide::None;
  FPattern = FBackground = -1;
  FShading = 0;
}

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
  if (FShading == 0) return background;
  const TColorRef back = background == kAutoColor ? kWhite : background;
  const TColorRef pattern = FPattern >= 0 && colors.At(FPattern) != kAutoColor ? colors.At(FPattern) : kBlack;
  TColorRef mixed = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::int32_t b = static_cast<std::int32_t>(back >> shift & 0xFF);
    const std::int32_t f = static_cast<std::int32_t>(pattern >> shift & 0xFF);
    mixed |= static_cast<TColorRef>((b * (10000 - FShading) + f * FShading + 5000) / 10000) << shift;
  }
  return mixed;
}
