#pragma once

#include <cstdint>

// The limits that the document, the reader that builds it and the view that
// shows it share, each named for what it bounds. Each keeps the work or memory
// a hostile or damaged file could otherwise demand within a fixed ratio of a
// plain document of its size.

#ifndef TOM3_SMALL_LIMITS
// The longest text of a document, and the view's text limit once a file is
// loaded: 16 less than 2^31, as positions are 32-bit. Text past it is dropped.
inline constexpr std::uint32_t kMaxTextLength = 2147483632u;
#else
// The fuzzing build reaches the limit with small inputs.
inline constexpr std::uint32_t kMaxTextLength = 4096u;
#endif

// Cell definitions kept in one row format; the row format is stored per
// distinct row, so a row with a million \cellx would be stored at that size.
inline constexpr std::uint32_t kMaxRowFormatCells = 256;

// Cells of one row the view lays out (their text stays in the text): real
// tables stop at 63 columns, while a hostile row of a million empty cells would
// otherwise cost a layout each.
inline constexpr std::uint32_t kMaxLaidOutRowCells = 256;

// A plain paragraph is laid out in pieces of at most this many characters and runs
// of formats, so that no single layout shapes a whole file that has no line breaks.
// The document lists the paragraphs past either as it is built (LongParagraphs), so
// that the view finds them without visiting every paragraph.
inline constexpr std::uint32_t kMaxLaidOutParagraphChars = 4096;
inline constexpr std::uint32_t kMaxLaidOutParagraphRuns = 256;
