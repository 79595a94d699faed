#include "codepage/TSystemDecoder.h"

#include <windows.h>

class TSystemDecoder::TState {
public:
  UINT CodePage;
};

TSystemDecoder::TSystemDecoder(std::int32_t number, const char* /*name*/)
    : FState(std::make_unique<TState>(TState{static_cast<UINT>(number)})) {}

TSystemDecoder::~TSystemDecoder() = default;

bool TSystemDecoder::IsValid() const { return IsValidCodePage(FState->CodePage) != 0; }

char16_t TSystemDecoder::DecodeOne(const char* bytes, qsizetype length) {
  wchar_t text[2];
  // Bytes the code page does not define are an error, not a guess.
  const int count =
      MultiByteToWideChar(FState->CodePage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length), text, 2);
  return count == 1 ? static_cast<char16_t>(text[0]) : char16_t(0xFFFD);
}
