#pragma once

#include "rtf/TRtfControlWordsGroups.h"
#include "rtf/TRtfControlWordsText.h"

#include <cstdint>
#include <string_view>

// How the reader treats a control word: the reader has one handler per kind,
// and a handler tells the words of its kind apart by their id.
enum class TRtfWordKind : std::uint8_t {
  // No row of the list carries this kind. It comes from the lookup's shared answer for a miss,
  // which also has id None, default 0 and length 0. A destination that is normally written without
  // \* must therefore have a row of its own: as an unknown word it would just be ignored, and the
  // text in its group would be read like the text around it.
  Unknown,      // not in the table: ignored, or its group skipped after \*
  // The bytes that follow are raw data and may hold braces and backslashes that are not RTF
  // syntax, so they have to be passed by count and not by looking for the end of the group. The
  // word \bin is the one row of this kind. Its default is 0, so \bin without a number announces no
  // data, while \bin12 announces twelve bytes that start after the word's delimiter.
  Binary,       // \binN: N bytes of data follow, shown nowhere
  Document,     // the document's code page, default font and \uc
  Text,         // stands for text worked out from its parameter (\u, \chftn)
  // All rows of this kind share the id Char, so the id cannot tell one character from another and
  // the default parameter is the only place where the character is found. For \emdash the lookup
  // gives Char with 0x2014, for \tab Char with 0x0009. A further fixed character needs just one
  // more alias row with its code as the default, and no new id.
  Symbol,       // stands for one character, its default parameter (\emdash)
  // Each of these words has an id of its own, so a page or column break can still be told from a
  // plain \par although they share a handler. The ends of table cells and rows are not here but
  // under Table. The word \pard is no break either: it resets the paragraph format and belongs to
  // ParaFormat, one letter away from \par.
  Break,        // ends a paragraph (\par, \line, \page)
  CharFormat,   // character format; also read in a style sheet's entries
  // Distances are in twips, 1440 to the inch, so the default 720 of \deftab is half an inch. Order
  // matters for two families of words. A tab's alignment and leader come before its position, as
  // in \tqr\tldot\tx9000, so they have to be remembered until \tx arrives. The words \brdrt,
  // \brdrl, \brdrb, \brdrr and \box name a side or the whole frame, and the Border words after
  // them describe it.
  ParaFormat,   // paragraph format; also read in a style sheet's entries
  // A kind of its own, though \s is its one word, because the same word defines a style in one
  // place and uses it in another, while a format word means the same in both. Its default is 0, so
  // \s and \s0 name the same style. The character style word \cs has no row and is looked up as
  // unknown, so the formatting written beside it is what counts.
  Style,        // \s: names a style in the style sheet, applies it in the text
  // These words belong to the flow of the text, unlike the RowDef words, which describe a row's
  // layout. The nesting level comes from \itap, with 1, the outermost table, as its default. Cells
  // and rows of an inner table end with \nestcell and \nestrow, and the definition of an inner row
  // is written in a \nesttableprops group, which is a Destination.
  Table,        // the cells and rows of the text (\intbl, \cell, \row)
  // Cell words apply to the cell whose right edge the next \cellx gives, so they are gathered
  // first and \cellx closes that cell's definition. The borders that are not drawn, such as
  // \trbrdrt and also \chbrdr and \brdrbtw, share the id OtherBorder and must stay listed: were
  // they unknown, a \brdrdb written after \chbrdr would count for the cell or paragraph border
  // named before it.
  RowDef,       // row and cell definitions (\trowd ... \cellx)
  // None of these words says which border it means, so each depends on an earlier side word such
  // as \clbrdrt or \brdrt. Many rows are aliases that fold variants into one id: \brdrthtnsg,
  // \brdrthtnmg and \brdrthtnlg all become BrdrThTn, so the small, medium and large gap can no
  // longer be told apart after the lookup. The words \brdrnil and \brdrtbl are likewise the same
  // as \brdrnone.
  Border,       // the kind, width, colour and spacing of the border last named
  // The \pict word that opens the group is a Destination; these words describe the picture inside
  // it. The scales default to 100 per cent, so a picture with \picwgoal2880 and a bare \picscalex
  // stays 2880 twips, or two inches, wide. The widths and heights default to 0, which a handler
  // cannot tell from a written 0. \dibitmap, \wbitmap and \pmmetafile share OtherBlip, so their
  // formats are not told apart.
  Picture,      // a picture's format and size (\pngblip, \picwgoal)
  // The entry's number is not among these words: \f is listed as CharFormat, because the same word
  // selects a font in the text, so its meaning depends on the group it stands in. A bare \fcharset
  // counts as 0, and TCodePage::ForCharset turns 0 into page 1252. That differs from \fcharset1,
  // which gives the document's own page; \fcharset204 gives page 1251.
  FontTable,    // the properties of a font table entry
  // An entry is written as \red255\green0\blue0 and closed by a semicolon, which is text and not a
  // control word, so the end of an entry never shows up as a word of this kind. Each part defaults
  // to 0, so a part written without a number adds nothing to the colour. An entry with no parts at
  // all is RTF's automatic colour, which is not the same as black.
  ColorTable,   // the parts of a colour table entry
  Destination,  // starts a group read as a destination of its own (\fonttbl)
  // Almost all of these rows share the id Skipped, as nothing in them needs telling apart;
  // \footnote keeps its own id, Footnote. Words that files write without \*, such as \info,
  // \header and \footer, depend on being listed. If the row for \header were removed, the word
  // alone would be ignored and the running head would appear in the middle of the text.
  Skip,         // a destination that shows nothing: its group is skipped unread
  // These are wrappers whose inner groups decide for themselves what shows. In an \object group,
  // the object is read in place, \objdata inside it is skipped, and \result supplies what is seen.
  // A fraction works alike: \mf, \mnum and \mden are Inline, so numerator and denominator become
  // text, while the properties in \mfPr are skipped. All the rows share one id, so a wrapper that
  // needs treatment of its own must first get its own id.
  Inline,       // a destination whose text is part of the text around it: read
                // where it stands, and like a word the reader does not act on after \*
  List,         // a property of a list, a list level, an override or a \pn group
  // These words open groups, while the List words set values inside them. The groups nest:
  // \listtable holds \list, which holds \listlevel, which holds \leveltext and \levelnumbers. A
  // paragraph reaches its list in steps: \ls2 in the text selects the \listoverride group marked
  // \ls2, and the \listid in that group names the list. The labels in \listtext and \pntext are
  // already written out for readers that do not number lists, so showing both them and a worked
  // out number would print the number twice.
  ListGroup,    // a group of the list tables or of \pn, or a written label (\listtext)
};

// Every word the reader acts on or knows to skip; a word not listed is unknown.
// X(word, id, kind, default parameter) gives a word its own id; A(...) makes a
// word an alias of an id given above it. The ids are made from the X rows.
#define TOM3_RTF_WORDS(X, A) TOM3_RTF_TEXT_WORDS(X, A) TOM3_RTF_GROUP_WORDS(X, A)

// The values follow the order of the X rows, so Rtf is 1, Ansi 2 and Mac 3, and inserting a row
// moves all ids after it; nothing outside the running program may rely on the numbers. Two
// mistakes are caught by the compiler: an id given in two X rows is a repeated enumerator, and an
// alias to an id without an X row names nothing when the word table is built. The 16-bit base type
// is part of the packed layout of TRtfWordInfo.
enum class TRtfWordId : std::uint16_t {
  // Written by hand and not made from a row, so no X row may use the id None. It stands first and
  // is therefore 0. Words that are known but show nothing do not get None; they get Skipped, so an
  // id of None together with the kind Unknown means that the lookup found no entry.
  None,  // a word not in the table
// Takes all four columns of a row because the list passes them, and keeps just the id and a comma:
// X(par, Par, Break, 0) becomes Par followed by a comma. The word itself must not be used as the
// enumerator, as some RTF words are C++ keywords, such as private, template, operator and do. The
// word table turns them into strings instead. The comma left after the last id is allowed in an
// enumerator list.
#define TOM3_RTF_ID(word, id, kind, def) id,
// Expands to nothing at all, not even a comma, because an alias uses an id that an X row declares.
// Were the alias rows expanded like the X rows, \emdash and \endash would each declare Char again
// after \tab has done so, and the enum would not compile. The parameters are still needed, since
// the rows pass four arguments.
#define TOM3_RTF_ALIAS(word, id, kind, def)
  // The list is expanded with a different macro for each sort of row here, while the word table in
  // the source file passes one and the same macro for both. That is why an alias has a table entry
  // of its own but no id of its own. A new word therefore needs one row in the list and nothing in
  // this enum. Both helper macros are undefined right after, so that their names do not leak into
  // the files that include this header.
  TOM3_RTF_WORDS(TOM3_RTF_ID, TOM3_RTF_ALIAS)
#undef TOM3_RTF_ALIAS
#undef TOM3_RTF_ID
};

// The fields are ordered by size, 4, 2, 1 and 1 bytes, so the struct fills 8 bytes without
// padding, and with the 8-byte head it makes the 16-byte table slot that the source file asserts.
// The table fills the struct by position, so a change of order here must be made there too. The
// lookup hands out a reference to a constant that lives as long as the program, so callers may
// keep it and must not free it.
struct TRtfWordInfo {
  std::int32_t Default = 0;  // the parameter when the word has none
  // Several words can lead to the same id, so the spelling cannot be recovered from it: \brdrdash,
  // \brdrdashsm and \brdrdashd all give BrdrDash. A handler that has to treat two such words
  // differently needs an X row with a new id for one of them, placed in the list instead of its
  // alias row.
  TRtfWordId Id = TRtfWordId::None;
  // Stored for each word and not for each id, so an alias row states its kind again and nothing
  // checks that it matches the row that declared the id. An alias with another kind would send the
  // same id to a different handler, one that may not expect it, so the two should be kept equal
  // when a row is added or moved.
  TRtfWordKind Kind = TRtfWordKind::Unknown;
  // Needed once words are longer than the eight letters of the head. \brdrdash and \brdrdashd have
  // the same head and differ in length, 8 against 9. The lookup compares the length before it
  // compares the remaining letters, and that comparison relies on it, as it runs to the end of the
  // word looked up without testing where the table's name ends. Eight bits hold lengths up to 255;
  // \listoverridestartat, for one, has 19 letters.
  std::uint8_t Letters = 0;  // the word's length, for the lookup
};

// The first eight letters of a word as one number, the first letter in the
// lowest byte, zero-padded. The tokenizer gathers it eight bytes at a time;
// the lookup hashes it and compares it in one step, and looks at the letters
// themselves only for longer words.
inline constexpr std::uint64_t RtfWordHead(std::string_view letters) {
  // Starting from zero is what pads short words, as bytes that no letter reaches stay 0. A word
  // with at least one letter thus never has head 0, which leaves 0 free to mark an empty slot in
  // the table. An empty view does give 0, and the lookup then ends at the first empty slot with
  // the unknown entry, since it tests for an empty slot before it compares heads.
  std::uint64_t head = 0;
  // The limit of eight is not just where the number is full: a ninth letter would be shifted by 64
  // bits, which is undefined for a 64-bit value and would stop the compile-time building of the
  // table. For \stylesheet the loop packs the letters styleshe and leaves out et. The lookup takes
  // those up again at index 8, in the hash and in the comparison, so the two limits must stay the
  // same.
  for (std::size_t i = 0; i < letters.size() && i < 8; ++i) {
    // The letter goes through unsigned char first, because a plain char may be signed and a byte
    // of 0x80 or more would then spread ones over all the higher bytes. It is widened to 64 bits
    // before the shift, as an int could not be shifted by 32 or more; the largest shift is 56. For
    // pard the steps are 0x70, 0x6170, 0x726170 and 0x64726170.
    head |= static_cast<std::uint64_t>(static_cast<unsigned char>(letters[i])) << (8 * i);
  }
  // A tokenizer that builds the head by loading eight bytes at once must arrive at this same
  // number, so it has to clear the bytes after the last letter. For \par followed by a space the
  // head is 0x726170. With the space left in, it would be 0x20726170, which matches no entry, and
  // the word would pass as unknown without any error. On a machine with the high byte first, such
  // a load would also have to be reversed.
  return head;
}

// Looks a control word up by its letters and their head; an unknown word gives
// Id None and kind Unknown.
const TRtfWordInfo& LookupRtfWord(std::string_view letters, std::uint64_t head);
