#include "rtf/TRtfNotes.h"

#include "rtf/TRtfLimits.h"
#include "rtf/TRtfTokenizer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

QString FormatNumber(TRtfNumberStyle style, std::int32_t number) {
  return FormatRtfNumber(style, std::clamp(number, 1, 100000));
}

}  // namespace

void TRtfNotes::NumberWord(TRtfWordId id, std::int32_t param) {
  using TStyle = TRtfNumberStyle;
  switch (id) {
  case TRtfWordId::FtnNAr: FFootStyle = TStyle::Decimal; break;
  case TRtfWordId::FtnNAlc: FFootStyle = TStyle::LowerLetter; break;
  case TRtfWordId::FtnNAuc: FFootStyle = TStyle::UpperLetter; break;
  case TRtfWordId::FtnNRlc: FFootStyle = TStyle::LowerRoman; break;
  case TRtfWordId::FtnNRuc: FFootStyle = TStyle::UpperRoman; break;
  case TRtfWordId::FtnNChi: FFootStyle = TStyle::Chicago; break;
  case TRtfWordId::AFtnNAr: FEndStyle = TStyle::Decimal; break;
  case TRtfWordId::AFtnNAlc: FEndStyle = TStyle::LowerLetter; break;
  case TRtfWordId::AFtnNAuc: FEndStyle = TStyle::UpperLetter; break;
  case TRtfWordId::AFtnNRlc: FEndStyle = TStyle::LowerRoman; break;
  case TRtfWordId::AFtnNRuc: FEndStyle = TStyle::UpperRoman; break;
  case TRtfWordId::AFtnNChi: FEndStyle = TStyle::Chicago; break;
  case TRtfWordId::FtnStart: FFootStart = param; break;
  case TRtfWordId::AFtnStart: FEndStart = param; break;
  default: break;
  }
}

QString TRtfNotes::NoteSkipped(const unsigned char* p, const unsigned char* end) {
  if (IsEndnoteAt(p, end)) return FormatNumber(FEndStyle, FEndStart + FEndnotes++);
  return FormatNumber(FFootStyle, FFootStart + FFootnotes++);
}

void TRtfNotes::Keep(const TRtfNote& note) {
  if (FKept.size() < kMaxNotes) FKept.push_back(note);
}

QString TRtfNotes::Mark(const unsigned char* p, const unsigned char* end) {
  return IsEndnoteAt(NextNoteAfter(p, end), end) ? FormatNumber(FEndStyle, FEndStart + FEndnotes)
                                                 : FormatNumber(FFootStyle, FFootStart + FFootnotes);
}

// Where the \footnote that a \chftn stands for begins, or end when none
// follows soon: the mark is written just before its note. Marks may come in
// runs before one note, so what a search has seen is not searched again: the
// note found is kept while it is still ahead, and the bytes looked at without
// one are not looked at twice (the reader only moves on).
const unsigned char* TRtfNotes::NextNoteAfter(const unsigned char* p, const unsigned char* end) {
  constexpr std::string_view kWord = "\\footnote";
  const unsigned char* last = p + std::min<std::ptrdiff_t>(end - p, 512);
  if (p < FSearchFrom) FSearched = FAhead = nullptr;
  FSearchFrom = p;
  if (FAhead == nullptr || FAhead < p) {
    FAhead = nullptr;
    const unsigned char* q = std::max(p, FSearched);
    for (; q + kWord.size() < last; ++q) {
      if (*q == '\\' && std::memcmp(q, kWord.data(), kWord.size()) == 0 && !TRtfTokenizer::IsLetter(q[kWord.size()])) {
        FAhead = q;
        break;
      }
    }
    FSearched = q;
  }
  return FAhead != nullptr && FAhead + kWord.size() < last ? FAhead + kWord.size() : end;
}

// A \footnote is an endnote when \ftnalt comes first in its group. The answer
// for the last place asked of is kept: a run of marks asks of one note.
bool TRtfNotes::IsEndnoteAt(const unsigned char* p, const unsigned char* end) {
  if (p == FEndnoteAskedAt) return FEndnoteAsked;
  constexpr std::string_view kWord = "\\ftnalt";
  const unsigned char* q = p;
  while (q < end && (*q == ' ' || *q == '\r' || *q == '\n')) ++q;
  FEndnoteAskedAt = p;
  FEndnoteAsked = static_cast<std::size_t>(end - q) > kWord.size() && std::memcmp(q, kWord.data(), kWord.size()) == 0 &&
                  !TRtfTokenizer::IsLetter(q[kWord.size()]);
  return FEndnoteAsked;
}
