#pragma once

#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfLists.h"

#include <QString>

#include <cstdint>

// Footnotes and endnotes: their text is not shown, but the automatic mark
// (\chftn) of each in the body is, numbered as the document asks (\ftnn...,
// \aftnn..., \ftnstart, \aftnstart). Footnotes and endnotes (\footnote\ftnalt)
// count apart; which one a mark stands for is told by the \footnote group
// after it, found by looking ahead in the bytes.
class TRtfNotes {
public:
  // A word of kind Document that sets how notes are numbered; others do nothing.
  void NumberWord(TRtfWordId id, std::int32_t param);
  // A \footnote group of the body is skipped; p is just past the word, end
  // where the bytes end.
  void NoteSkipped(const unsigned char* p, const unsigned char* end);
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
};
