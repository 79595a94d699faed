#pragma once

#include "rtf/TRtfControlWords.h"
#include "rtf/TRtfLimits.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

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

  // Inline, as the reader's loop calls it once a token: most tokens are short.
  TRtfToken Next() {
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
  // Reads the optional numeric parameter after a control word's letters, and
  // the space that ends the word; hasParam and value are left alone when there
  // is no number. The digits saturate rather than overflow, and the magnitude
  // is capped at limit.
  static const unsigned char* ReadParameter(const unsigned char* p, const unsigned char* end, std::int64_t limit,
                                            bool& hasParam, std::int64_t& value);
  // A backslash and what follows it: a control word, a symbol or \'hh.
  void ReadControl(TRtfToken& token);

  const unsigned char* FPos;
  const unsigned char* FEnd;
};
