/*
 * Builds one paragraph format, FPara, from control words, while FIndex remembers the number it is
 * interned under. Whatever changes FPara must drop that number with Changed() or set the matching
 * one, so that the next Index() call gives paragraphs the right format. Some words only prepare
 * later ones: a tab's kind and leader wait for \tx, and a side or \box chooses the border that
 * BorderWord fills. This waiting state lives outside FPara.
 */
#include "rtf/TRtfParaFormat.h"

#include "rtf/TRtfLimits.h"
#include "rtf/TRtfRowDefinition.h"

#include <algorithm>
#include <utility>

// A case that writes FPara ends in break to reach Changed(); one that returns has only set waiting
// state or calls a method that keeps FIndex right itself. Returning after a write would leave
// Index() giving the old format.
void TRtfParaFormat::Word(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors) {
  switch (id) {
  case TRtfWordId::Pard: Pard(); return;
  case TRtfWordId::DefTab:
    FDefaultTab = std::clamp(param, 0, 31680);
    FPara.DefaultTab = FDefaultTab;
    break;
  case TRtfWordId::Sl: FPara.LineSpacing = std::clamp(param, -31680, 31680); break;
  case TRtfWordId::SlMult: FPara.LineMultiple = param != 0; break;
  case TRtfWordId::ContextualSpace: FPara.ContextualSpace = param != 0; break;
  case TRtfWordId::BrdrT:
    FSide = &FPara.Top;
    FBox = false;
    return;
  case TRtfWordId::BrdrL:
    FSide = &FPara.Left;
    FBox = false;
    return;
  case TRtfWordId::BrdrB:
    FSide = &FPara.Bottom;
    FBox = false;
    return;
  case TRtfWordId::BrdrR:
    FSide = &FPara.Right;
    FBox = false;
    return;
  case TRtfWordId::Box:
    FSide = &FPara.Top;
    FBox = true;
    return;
  case TRtfWordId::CbPat: FShadeBack = param; break;
  case TRtfWordId::CfPat: FShadePattern = param; break;
  case TRtfWordId::Shading: FShading = std::clamp(param, 0, 10000); break;
  case TRtfWordId::TlDot: FTabLeader = TTabLeader::Dots; return;
  case TRtfWordId::TlMDot: FTabLeader = TTabLeader::MiddleDots; return;
  case TRtfWordId::TlHyph: FTabLeader = TTabLeader::Hyphens; return;
  case TRtfWordId::TlUl: FTabLeader = TTabLeader::Underline; return;
  case TRtfWordId::TlTh: FTabLeader = TTabLeader::Thick; return;
  case TRtfWordId::TlEq: FTabLeader = TTabLeader::Equals; return;
  case TRtfWordId::Ql: FPara.Align = TAlign::Left; break;
  case TRtfWordId::Qc: FPara.Align = TAlign::Center; break;
  case TRtfWordId::Qr: FPara.Align = TAlign::Right; break;
  case TRtfWordId::Qj:
  case TRtfWordId::Qd: FPara.Align = TAlign::Justify; break;
  case TRtfWordId::Li:
  case TRtfWordId::Lin: FPara.LeftIndent = param; break;
  case TRtfWordId::Ri:
  case TRtfWordId::Rin: FPara.RightIndent = param; break;
  case TRtfWordId::Fi: FPara.FirstIndent = param; break;
  case TRtfWordId::Sb: FPara.SpaceBefore = param; break;
  case TRtfWordId::Sa: FPara.SpaceAfter = param; break;
  case TRtfWordId::Tx: AddTab(param); return;
  case TRtfWordId::Tb: FTabKind = TTabKind::Left; return;
  case TRtfWordId::Tqc: FTabKind = TTabKind::Center; return;
  case TRtfWordId::Tqr: FTabKind = TTabKind::Right; return;
  case TRtfWordId::TqDec: FTabKind = TTabKind::Decimal; return;
  default: return;
  }
  // The three shading words may come in any order, so the colour is mixed afresh from all three
  // after each. An index still at -1 counts as the automatic colour.
  if (id == TRtfWordId::CbPat || id == TRtfWordId::CfPat || id == TRtfWordId::Shading) {
    const TColorRef back = FShadeBack >= 0 ? colors.At(FShadeBack) : kAutoColor;
    const TColorRef pattern = FShadePattern >= 0 ? colors.At(FShadePattern) : kAutoColor;
    FPara.Shading = MixShading(back, pattern, FShading);
  }
  Changed();
}

// The default format again; 0 is the default one, interned first.
void TRtfParaFormat::Pard() {
  // With a \deftab in force the default format differs from format 0, so it has to be interned
  // anew. Otherwise index 0 is set directly, and nothing is copied when it is already current.
  if (FDefaultTab != 0) {
    Reset();
  } else if (FIndex != 0) {
    FPara = TParaFormat{};
    FIndex = 0;
  }
  // Cleared even when FPara was already the default: \tqc\pard\tx720 gives a left tab.
  FTabKind = TTabKind::Left;
  FTabLeader = TTabLeader::None;
  FSide = nullptr;
  FBox = false;
  FShadeBack = FShadePattern = -1;
  FShading = 0;
}

// A tab stop at position, of the kind and leader given before it; one at the
// same position is replaced, so the stops stay in order, one a position.
void TRtfParaFormat::AddTab(std::int32_t position) {
  // At the limit \tx changes no stop, yet still uses up the waiting kind and leader.
  if (FPara.Tabs.size() < kMaxTabStops) {
    const TTabStop stop{position, FTabKind, FTabLeader};
    // Finds the first stop not before position: with stops at 720 and 1440, 1000 goes in between,
    // while 1440 replaces the second.
    auto at = std::lower_bound(FPara.Tabs.begin(), FPara.Tabs.end(), position,
                               [](const TTabStop& t, std::int32_t pos) { return t.Position < pos; });
    if (at != FPara.Tabs.end() && at->Position == position) {
      *at = stop;
    } else {
      FPara.Tabs.insert(at, stop);
    }
    Changed();
  }
  FTabKind = TTabKind::Left;
  FTabLeader = TTabLeader::None;
}

void TRtfParaFormat::BorderWord(TRtfWordId id, std::int32_t param, const TRtfColorTable& colors) {
  // No side has been named since \pard, so the word has nothing to act on.
  if (!FSide) return;
  ApplyBorderWord(*FSide, id, param, colors);
  // Copied after every word, so the four sides stay equal however many words describe the box.
  if (FBox) FPara.Left = FPara.Bottom = FPara.Right = FPara.Top;
  Changed();
}

void TRtfParaFormat::ApplyStyle(std::uint32_t index, const TDocumentBuilder& doc) {
  TParaFormat plain;
  plain.DefaultTab = FDefaultTab;
  // Nothing differs from the defaults, so the style's own index is taken over and no new format is
  // interned.
  if (FPara == plain) {
    Restore(index, doc);
    return;
  }
  TParaFormat merged = doc.ParaFormats()[index];
  // Each field the paragraph set itself, by member.
  const auto own = [&](auto... fields) {
    ((FPara.*fields != plain.*fields ? void(merged.*fields = FPara.*fields) : void()), ...);
  };
  // Set means different from plain: \qc before a left-aligned style with 120 of space after gives
  // centred text that keeps the 120. Tabs go as a whole, so the paragraph's stops replace the
  // style's rather than join them.
  own(&TParaFormat::Align, &TParaFormat::LeftIndent, &TParaFormat::RightIndent, &TParaFormat::FirstIndent,
      &TParaFormat::SpaceBefore, &TParaFormat::SpaceAfter, &TParaFormat::Tabs, &TParaFormat::ContextualSpace,
      &TParaFormat::Top, &TParaFormat::Left, &TParaFormat::Bottom, &TParaFormat::Right, &TParaFormat::Shading);
  // Spacing and its kind go together.
  if (FPara.LineSpacing != plain.LineSpacing || FPara.LineMultiple != plain.LineMultiple) {
    merged.LineSpacing = FPara.LineSpacing;
    merged.LineMultiple = FPara.LineMultiple;
  }
  FPara = std::move(merged);
  Changed();
}

void TRtfParaFormat::Reset() {
  FPara = TParaFormat{};
  FPara.DefaultTab = FDefaultTab;
  Changed();
}

void TRtfParaFormat::ApplyListIndent(std::int32_t left, std::int32_t first) {
  // One indent of its own keeps both: a level's 720 and -360 fill 0 and 0, but leave 360 and 0
  // alone.
  if (FPara.LeftIndent != 0 || FPara.FirstIndent != 0) return;
  FPara.LeftIndent = left;
  FPara.FirstIndent = first;
  Changed();
}
