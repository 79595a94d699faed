#pragma once

#include "richtext/TLaidBlock.h"
#include "richtext/TLayoutContext.h"

#include <cstdint>

// Where one paragraph's text goes: [Start, Start + Length) of the document in
// paragraph format ParaFormat, its layout's top-left corner at (Left, Top), its
// lines Width wide less its indents.
struct TParagraphPlace {
  std::uint32_t Start = 0;
  std::uint32_t Length = 0;
  std::uint32_t ParaFormat = 0;
  qreal Left = 0;
  qreal Top = 0;
  qreal Width = 0;
  int Box = -1;               // the cell box holding it, or -1 outside tables
  bool ContinuesCut = false;  // a cut after its paragraph's first: no first-line indent
};

// A paragraph never lays out lines narrower than this, however its indents squeeze it.
constexpr qreal kMinLineWidth = 8;

// Lays out one paragraph's text, appended to into: its pictures, tabs, format ranges
// and colours, its lines and their spacing, its leaders and decorations. Returns the
// height of its lines.
qreal LayOutParagraph(const TLayoutContext& context, const TParagraphPlace& place, std::vector<TLaidParagraph>& into);
