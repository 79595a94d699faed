#pragma once

#include <algorithm>
#include <cstdint>

// Indents, spacing and edges past this are clamped: a huge \li must not make a
// layout millions of pixels wide.
constexpr std::int32_t kMaxTwips = 31680 * 4;
inline std::int32_t ClampTwips(std::int32_t twips) { return std::clamp(twips, -kMaxTwips, kMaxTwips); }
