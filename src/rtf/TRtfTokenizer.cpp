#include "rtf/TRtfTokenizer.h"

#include <limits>

namespace {

// The bytes a skipped group stops at.
constexpr std::array<bool, 256> kRtfSkipStop = [] {
  std::array<bool, 256> stops{};
  stops['{'] = stops['}'] = stops['\\'] = true;
  return stops;
}();

}  // namespace

bool TRtfTokenizer::SkipGroup() {
  std::int64_t depth = 1;
  const unsigned char* p = FPos;
  while (p < FEnd) {
    while (p < FEnd && !kRtfSkipStop[*p]) ++p;
    if (p >= FEnd) break;
    const unsigned char c = *p++;
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) {
        FPos = p;
        return true;
      }
    } else if (p < FEnd) {
      if (*p == '\\' || *p == '{' || *p == '}') {
        ++p;
      } else if (FEnd - p > 3 && p[0] == 'b' && p[1] == 'i' && p[2] == 'n' && !IsLetter(p[3])) {
        bool hasCount = false;
        std::int64_t count = 0;
        // Not capped at kMaxParameter: binary data of over 2 GB is still skipped whole.
        p = ReadRtfParameter(p + 3, FEnd, std::numeric_limits<std::int64_t>::max(), hasCount, count);
        if (count > 0) p += std::min<std::int64_t>(count, FEnd - p);
      }
    }
  }
  FPos = FEnd;
  return false;
}

std::size_t TRtfTokenizer::TakeHexRun(unsigned char* bytes, std::size_t capacity) {
  // The position is kept in a local: the bytes written could alias it.
  const unsigned char* p = FPos;
  std::size_t n = 0;
  while (n < capacity && FEnd - p >= 4 && p[0] == '\\' && p[1] == '\'') {
    const int high = kRtfHexValue[p[2]];
    const int low = kRtfHexValue[p[3]];
    if (high < 0 || low < 0) break;
    bytes[n++] = static_cast<unsigned char>(high * 16 + low);
    p += 4;
  }
  FPos = p;
  return n;
}
