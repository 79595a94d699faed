#pragma once

#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfLists.h"

#include <QString>

#include <cstdint>
#include <vector>

// A note whose text is shown after the body: its group's bytes, read again
// there, and its mark where the body shows it.
struct TRtfNote {
  const unsigned char* Begin = nullptr;  // just past \footnote
  const unsigned char* End = nullptr;    // just past the brace that closes its group
  QString Mark;                          // what \chftn gives in it
  std::uint32_t MarkAt = 0, MarkLength = 0;
};

// Footnotes and endnotes: the automatic mark (\chftn) of each in the body,
// numbered as the document asks (\ftnn..., \aftnn..., \ftnstart, \aftnstart),
// and their groups, kept to be read after the body. Footnotes and endnotes
// (\footnote\ftnalt) count apart; which one a mark stands for is told by the
// \footnote group after it, found by looking ahead in the bytes.
class TRtfNotes {
public:
  // A word of kind Document that sets how notes are numbered; others do nothing.
  void NumberWord(TRtfWordId id, std::int32_t param);
  // A \footnote group of the body is skipped; p is just past the word, end
  // where the bytes end. Gives the mark a \chftn in it shows.
  QString NoteSkipped(const unsigned char* p, const unsigned char* end);
  // Keeps a note to be read after the body, up to kMaxNotes of them.
  void Keep(const TRtfNote& note);
  const std::vector<TRtfNote>& Kept() const { return FKept; }
  // The mark of a \chftn whose word ends at p: the number of the note after it.
  QString Mark(const unsigned char* p, const unsigned char* end);

private:
  const unsigned char* NextNoteAfter(const unsigned char* p, const unsigned char* end);
  bool IsEndnoteAt(const unsigned char* p, const unsigned char* end);

  TRtfNumberStyle FFootStyle = TRtfNumberStyle::Decimal;
  TRtfNumberStyle FEndStyle = TRtfNumberStyle::Decimal;
  std::int32_t FFootStart = 1;
  std::int32_t FEndStart = 1;
  std::int32_t FFootnotes = 0;  // footnotes met so far
  std::int32_t FEndnotes = 0;   // endnotes met so far
  // What the searches ahead saw (NextNoteAfter, IsEndnoteAt).
  const unsigned char* FSearchFrom = nullptr;  // where the last search began
  const unsigned char* FSearched = nullptr;    // bytes before it, from there, hold no note but FAhead
  const unsigned char* FAhead = nullptr;       // the note found, or nullptr
  const unsigned char* FEndnoteAskedAt = nullptr;
  bool FEndnoteAsked = false;
  std::vector<TRtfNote> FKept;
};
