#include "rtf/TRtfTokenizer.h"

#include <bit>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// The bytes a skipped group stops at.
constexpr std::array<bool, 256> kRtfSkipStop = [] {
  std::array<bool, 256> stops{};
  stops['{'] = stops['}'] = stops['\\'] = true;
  return stops;
}();

constexpr int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const unsigned char* TRtfTokenizer::ReadParameter(const unsigned char* p, const unsigned char* end, std::int64_t limit,
                                                  bool& hasParam, std::int64_t& value) {
  bool negative = false;
  if (p < end && *p == '-' && p + 1 < end && IsDigit(p[1])) {
    negative = true;
    ++p;
  }
  if (p < end && IsDigit(*p)) {
    std::int64_t number = 0;
    for (; p < end && IsDigit(*p); ++p) {
      if (number <= kMaxParameter) number = number * 10 + (*p - '0');
    }
    number = std::min(number, limit);
    hasParam = true;
    value = negative ? -number : number;
  }
  if (p < end && *p == ' ') ++p;
  return p;
}
static_assert(kMinParameter == -kMaxParameter, "a parameter's range is symmetric: ReadParameter caps its magnitude");

void TRtfTokenizer::ReadControl(TRtfToken& token) {
  const unsigned char* p = FPos + 1;
  if (p >= FEnd) {
    // A lone backslash at the very end: nothing follows it.
    FPos = p;
    token.Type = TRtfTokenType::End;
    return;
  }
  if (!IsLetter(*p)) {
    const unsigned char symbol = *p++;
    if (symbol == '\'') {
      int byte = -1;
      if (p < FEnd && HexValue(*p) >= 0) {
        byte = HexValue(*p++);
        if (p < FEnd && HexValue(*p) >= 0) byte = byte * 16 + HexValue(*p++);
      }
      token.Type = TRtfTokenType::Hex;
      token.Param = byte;
    } else {
      token.Type = TRtfTokenType::Symbol;
      token.Param = symbol;
    }
    FPos = p;
    return;
  }
  const unsigned char* q = p;
  std::uint64_t head = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (FEnd - q >= 8) {
      // Eight bytes at once: the letters among them, then the run of letters
      // at the start. Words are rarely longer than eight letters.
      std::uint64_t x;
      std::memcpy(&x, q, 8);
      constexpr std::uint64_t kOnes = 0x0101010101010101ull;
      const std::uint64_t folded = (x | 0x20 * kOnes) & 0x7F * kOnes;  // lower case, high bit off
      const std::uint64_t letter = (folded + 0x1F * kOnes) & ~(folded + 0x05 * kOnes) & ~x & 0x80 * kOnes;
      const std::uint64_t other = ~letter & 0x80 * kOnes;
      const int count = other == 0 ? 8 : std::countr_zero(other) >> 3;
      head = count == 8 ? x : x & ((std::uint64_t(1) << (8 * count)) - 1);
      q += count;
      if (count == 8) {
        while (q < FEnd && IsLetter(*q)) ++q;
      }
    }
  }
  if (q == p) {
    for (int i = 0; q < FEnd && IsLetter(*q); ++q, ++i) {
      if (i < 8) head |= static_cast<std::uint64_t>(*q) << (8 * i);
    }
  }
  const bool tooLong = q - p > kMaxControlWordLength;
  const std::string_view letters(reinterpret_cast<const char*>(p), static_cast<std::size_t>(q - p));

  bool hasParam = false;
  std::int64_t value = 0;
  FPos = ReadParameter(q, FEnd, kMaxParameter, hasParam, value);

  static constexpr TRtfWordInfo kUnknownWord{};
  const TRtfWordInfo& word = tooLong ? kUnknownWord : LookupRtfWord(letters, head);
  token.Type = TRtfTokenType::Word;
  token.Word = &word;
  token.HasParam = hasParam;
  token.Param = hasParam ? static_cast<std::int32_t>(value) : word.Default;
}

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
        p = ReadParameter(p + 3, FEnd, std::numeric_limits<std::int64_t>::max(), hasCount, count);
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
    const int high = HexValue(p[2]);
    const int low = HexValue(p[3]);
    if (high < 0 || low < 0) break;
    bytes[n++] = static_cast<unsigned char>(high * 16 + low);
    p += 4;
  }
  FPos = p;
  return n;
}
