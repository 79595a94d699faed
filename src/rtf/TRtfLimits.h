#pragma once

#include "document/TDocumentLimits.h"

#include <cstddef>
#include <cstdint>

// Every limit of the reader in one place, beside those it shares with the
// document and the view (document/TDocumentLimits.h). Each bounds the work or
// memory that a hostile or damaged file could otherwise demand.

// Groups open at once while the text is being read. Real documents nest a few
// dozen deep; a run of a million '{' would otherwise grow the state stack by a
// million saved states. Skipped destinations count depth with an integer and are
// not bound by this.
#ifndef TOM3_SMALL_LIMITS
inline constexpr std::int32_t kMaxGroupDepth = 4096;
#else
inline constexpr std::int32_t kMaxGroupDepth = 64;  // the fuzzing build reaches it with small inputs
#endif

// Letters of one control word that are looked at; the rest of a longer word is
// consumed but makes it unknown. Known words are short; without the cap a word of
// a gigabyte of letters would still be scanned once, but never hashed or copied.
inline constexpr std::int32_t kMaxControlWordLength = 32;

// Numeric parameters saturate to this range instead of overflowing, so
// \bin99999999999 or \u-99999999999 stay well defined.
inline constexpr std::int64_t kMaxParameter = 2147483647;
inline constexpr std::int64_t kMinParameter = -2147483647;

// Fonts kept from a font table; font indexes in the document are 16-bit and
// 0xFFFF means "no font". Later entries fall back to the window font.
inline constexpr std::uint32_t kMaxFonts = 0xFFFE;

// Colour table entries kept; a table of millions of entries would grow the
// colour list without bound. Later entries read as automatic.
inline constexpr std::uint32_t kMaxColors = 0x10000;

// Paragraph styles kept from a style sheet; each holds a format, so a sheet of
// millions of entries would grow without bound. Later styles apply nothing.
inline constexpr std::uint32_t kMaxStyles = 4096;

// Tab stops kept per paragraph format; each distinct format is stored, so an
// endless run of \tx would make every paragraph format huge.
inline constexpr std::uint32_t kMaxTabStops = 64;

// Bytes of one font name; a name without its closing ';' would otherwise take in
// the rest of the file.
inline constexpr std::uint32_t kMaxFontNameBytes = 256;

// Largest file read at all: document positions are 32-bit, and the reader keeps
// the whole file in memory while it builds the document.
inline constexpr std::int64_t kMaxFileBytes = 0xFFFFFFFFll;

// Lists and list overrides kept from the list tables; each holds up to nine
// levels, so tables of millions of entries would grow without bound. Paragraphs
// of later lists get no generated label.
inline constexpr std::size_t kMaxLists = 4096;
inline constexpr std::size_t kMaxListOverrides = 4096;

// Footnotes and endnotes whose text is kept to be shown after the body; past
// this a note's mark shows but its text does not. A record a note: a file of
// endless empty notes would otherwise cost one for each few bytes.
inline constexpr std::size_t kMaxNotes = 65536;
