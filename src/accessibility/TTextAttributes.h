#pragma once

#include "document/TRichDocument.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

// What a run of text looks like, as a screen reader asks for it: "name:value;" pairs in
// the names Qt's accessibility bridges translate (font-family, font-size, font-weight,
// font-style, text-underline-style and -type, text-line-through-type, text-position,
// color, background-color, text-align), over the stretch of one run within one
// paragraph around offset, [*start, *end). What the document leaves to the window (its
// font, its text colour) is told as the window shows it.
struct TTextLook {
  QFont WindowFont;
  QColor WindowText;
};
QString TextAttributes(const TRichDocument& document, const TTextLook& look, std::uint32_t offset, std::uint32_t* start,
                       std::uint32_t* end);
