#pragma once

#include <QtGlobal>

#include <cstdint>
#include <memory>

// The converter of a code page that the tables in TCodePage.cpp do not hold:
// Qt's (ICU) on Linux, the system's own on Windows, where Qt has none for other
// code pages. One source file per platform implements it (TSystemDecoderQt.cpp,
// TSystemDecoderWin.cpp) and the build picks one.
class TSystemDecoder {
public:
  // number is the Windows code page, name the same as ICU knows it.
  TSystemDecoder(std::int32_t number, const char* name);
  ~TSystemDecoder();
  TSystemDecoder(const TSystemDecoder&) = delete;
  TSystemDecoder& operator=(const TSystemDecoder&) = delete;

  bool IsValid() const;
  // The one UTF-16 unit that the bytes stand for, or U+FFFD when they are not
  // one character of the code page.
  char16_t DecodeOne(const char* bytes, qsizetype length);

private:
  class TState;
  std::unique_ptr<TState> FState;
};
