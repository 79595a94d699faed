#include "form/LineSearch.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool SameAt(QStringView text, qsizetype at, QStringView query) {
  return text.size() - at >= query.size() &&
         std::memcmp(text.data() + at, query.data(), static_cast<size_t>(query.size()) * sizeof(QChar)) == 0;
}

// Line feed after line feed, comparing the query at each; QStringView finds a single
// character with vector instructions.
qsizetype FindAfterFeeds(QStringView text, qsizetype from, QStringView query) {
  for (qsizetype feed = text.indexOf(QChar(u'\n'), from); feed >= 0; feed = text.indexOf(QChar(u'\n'), feed + 1)) {
    if (SameAt(text, feed + 1, query)) return feed + 1;
  }
  return -1;
}

#if defined(__SSE2__)
// The key is a line feed, then the query. Eight positions at a time are kept only
// where the line feed, the query's first and its last character all stand in place,
// so in a table whose lines all begin alike the full comparison still runs rarely.
// Returns the line start found, or -1; *scanned says where the vector part stopped.
qsizetype FindKeyVectorised(QStringView text, QStringView query, qsizetype* scanned) {
  const auto* chars = reinterpret_cast<const char16_t*>(text.data());
  const qsizetype size = text.size();
  const qsizetype length = query.size();
  const __m128i feed = _mm_set1_epi16(static_cast<short>(u'\n'));
  const __m128i first = _mm_set1_epi16(static_cast<short>(query.front().unicode()));
  const __m128i last = _mm_set1_epi16(static_cast<short>(query.back().unicode()));
  qsizetype i = 0;
  for (; i + length + 8 <= size; i += 8) {
    const __m128i atFeed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
    const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i + 1));
    const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i + length));
    const __m128i hits = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi16(atFeed, feed), _mm_cmpeq_epi16(atFirst, first)),
                                       _mm_cmpeq_epi16(atLast, last));
    // Two mask bits per 16-bit lane.
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0;
         mask &= mask - 1, mask &= mask - 1) {
      const qsizetype lineStart = i + __builtin_ctz(mask) / 2 + 1;
      if (SameAt(text, lineStart, query)) return lineStart;
    }
  }
  *scanned = i;
  return -1;
}
#endif

}  // namespace

qsizetype FindLineStart(QStringView text, QStringView query) {
  if (query.isEmpty()) return FindAfterFeeds(text, 0, query);
  if (SameAt(text, 0, query)) return 0;
#if defined(__SSE2__)
  qsizetype scanned = 0;
  const qsizetype found = FindKeyVectorised(text, query, &scanned);
  if (found >= 0) return found;
  return FindAfterFeeds(text, scanned, query);
#else
  return FindAfterFeeds(text, 0, query);
#endif
}

qsizetype FindNextLineStart(QStringView text, QStringView query, qsizetype selStart, qsizetype selLength) {
  const qsizetype last = std::clamp<qsizetype>(selStart + std::max<qsizetype>(selLength - 1, 0), 0, text.size());
  if (const qsizetype feed = text.indexOf(u'\n', last); feed >= 0) {
    // Just after a line feed: a line start, where the key of an empty query ends.
    const qsizetype next = feed + 1;
    if (query.isEmpty()) return next;
    if (const qsizetype found = FindLineStart(text.sliced(next), query); found >= 0) return next + found;
  }
  return FindLineStart(text, query);
}
