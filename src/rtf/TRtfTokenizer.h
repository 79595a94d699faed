#pragma once

#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfLimits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// What the tokenizer yields.
enum class TRtfTokenType : std::uint8_t {
  End,     // the bytes are used up
  Text,    // a run of text bytes: Begin to End
  Open,    // '{'
  Close,   // '}'
  Word,    // a control word: Word, Param, HasParam
  Hex,     // \'hh: Param is the byte, or -1 when no hex digit followed
  Symbol,  // a control symbol other than \'hh: Param is its character
};

struct TRtfToken {
  TRtfTokenType Type = TRtfTokenType::End;
  bool HasParam = false;
  std::int32_t Param = 0;  // a word's parameter, or its default when it has none
  const TRtfWordInfo* Word = nullptr;
  const unsigned char* Begin = nullptr;  // where the token starts
  const unsigned char* End = nullptr;    // a text run's end
};

// How a byte outside control words is read.
enum class TRtfByteClass : std::uint8_t {
  Text,       // part of a text run
  Open,       // '{'
  Close,      // '}'
  Backslash,  // starts a control word or symbol
  Ignored,    // CR, LF and other control characters, which RTF does not show
};

inline constexpr std::array<TRtfByteClass, 256> kRtfByteClass = [] {
  std::array<TRtfByteClass, 256> classes{};
  for (int c = 0; c < 256; ++c) classes[c] = TRtfByteClass::Text;
  for (int c = 0; c < 0x20; ++c) classes[c] = TRtfByteClass::Ignored;
  classes['\t'] = TRtfByteClass::Text;
  classes['{'] = TRtfByteClass::Open;
  classes['}'] = TRtfByteClass::Close;
  classes['\\'] = TRtfByteClass::Backslash;
  return classes;
}();

// Splits rich text into words, symbols, text runs and group marks, in one pass
// over bytes that stay in memory while it runs. CR, LF and the other control
// characters outside words are not text in RTF and are passed over here.
class TRtfTokenizer {
public:
  TRtfTokenizer(const unsigned char* begin, const unsigned char* end) : FPos(begin), FEnd(end) {}

  const unsigned char* Position() const { return FPos; }
  const unsigned char* End() const { return FEnd; }
  void SetPosition(const unsigned char* p) { FPos = p; }

  // The next token; End once the bytes are used up.
  TRtfToken Next();

  // Passes over count bytes of \bin data, at most what is left.
  void SkipBinary(std::int64_t count) { FPos += std::min<std::int64_t>(std::max<std::int64_t>(count, 0), FEnd - FPos); }

  // Passes over the rest of the open group without reading it: only braces,
  // escaped braces and \binN data are looked at, so pictures and embedded
  // objects cost a scan. The depth is a counter, so nesting here is never a
  // limit. False when the bytes end inside the group.
  bool SkipGroup();

  // Takes the \'hh escapes that directly follow, each with two hex digits, into
  // bytes, at most capacity of them; text in a code page other than ASCII is
  // mostly such runs. The count taken.
  std::size_t TakeHexRun(unsigned char* bytes, std::size_t capacity);

  static constexpr bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static constexpr bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

private:
  // A backslash and what follows it: a control word, a symbol or \'hh.
  void ReadControl(TRtfToken& token);

  const unsigned char* FPos;
  const unsigned char* FEnd;
};

// The loop over tokens, inline: the reader calls Next once a token, and a call
// for each control word costs it a tenth of its speed on the files Word writes,
// which are mostly control words. The rest of the tokenizer is in its .cpp.

// A hex digit's value, -1 for any other byte: one look-up, no branches.
inline constexpr std::array<std::int8_t, 256> kRtfHexValue = [] {
  std::array<std::int8_t, 256> values{};
  for (int c = 0; c < 256; ++c) values[c] = -1;
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<std::int8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<std::int8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<std::int8_t>(c - 'A' + 10);
  return values;
}();

// Reads the optional numeric parameter after a control word's letters, and
// the space that ends the word; hasParam and value are left alone when there
// is no number. The digits saturate rather than overflow, and the magnitude
// is capped at limit.
inline const unsigned char* ReadRtfParameter(const unsigned char* p, const unsigned char* end, std::int64_t limit,
                                             bool& hasParam, std::int64_t& value) {
  bool negative = false;
  if (p < end && *p == '-' && p + 1 < end && TRtfTokenizer::IsDigit(p[1])) {
    negative = true;
    ++p;
  }
  if (p < end && TRtfTokenizer::IsDigit(*p)) {
    std::int64_t number = 0;
    for (; p < end && TRtfTokenizer::IsDigit(*p); ++p) {
      if (number <= kMaxParameter) number = number * 10 + (*p - '0');
    }
    number = std::min(number, limit);
    hasParam = true;
    value = negative ? -number : number;
  }
  if (p < end && *p == ' ') ++p;
  return p;
}
static_assert(kMinParameter == -kMaxParameter, "a parameter's range is symmetric: ReadRtfParameter caps its magnitude");

inline TRtfToken TRtfTokenizer::Next() {
  // One token object returned on every path, so that it is built in the
  // caller's: copied out, it would be read back whole from the parts just
  // written, which stalls the loop on every token.
  TRtfToken token;
  for (;;) {
    if (FPos >= FEnd) {
      token.Begin = nullptr;
      return token;
    }
    token.Begin = FPos;
    switch (kRtfByteClass[*FPos]) {
    case TRtfByteClass::Text: {
      const unsigned char* q = FPos;
      while (q < FEnd && kRtfByteClass[*q] == TRtfByteClass::Text) ++q;
      token.Type = TRtfTokenType::Text;
      token.End = q;
      FPos = q;
      return token;
    }
    case TRtfByteClass::Open:
      ++FPos;
      token.Type = TRtfTokenType::Open;
      return token;
    case TRtfByteClass::Close:
      ++FPos;
      token.Type = TRtfTokenType::Close;
      return token;
    case TRtfByteClass::Backslash: ReadControl(token); return token;
    case TRtfByteClass::Ignored: ++FPos; break;
    }
  }
}

inline void TRtfTokenizer::ReadControl(TRtfToken& token) {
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
      if (p < FEnd && kRtfHexValue[*p] >= 0) {
        byte = kRtfHexValue[*p++];
        if (p < FEnd && kRtfHexValue[*p] >= 0) byte = byte * 16 + kRtfHexValue[*p++];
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
  FPos = ReadRtfParameter(q, FEnd, kMaxParameter, hasParam, value);

  static constexpr TRtfWordInfo kUnknownWord{};
  const TRtfWordInfo& word = tooLong ? kUnknownWord : LookupRtfWord(letters, head);
  token.Type = TRtfTokenType::Word;
  token.Word = &word;
  token.HasParam = hasParam;
  token.Param = hasParam ? static_cast<std::int32_t>(value) : word.Default;
}
