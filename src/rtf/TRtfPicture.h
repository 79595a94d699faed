#pragma once

#include "document/TRichDocument.h"
#include "rtf/TRtfControlWords.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

// The picture being read (\pict): its kind and size words, and its bytes given
// in hex or as \binN data, kept up to the document's picture limit.
class TRtfPicture {
public:
  // A picture's group begins.
  void Begin();
  // A word of kind Picture.
  void Word(TRtfWordId id, std::int32_t param);
  // Text of the group: hex digits, two to a byte; spaces and line breaks between them.
  void Hex(const unsigned char* p, const unsigned char* q);
  // count bytes of \bin data at p.
  void Binary(const unsigned char* p, std::int64_t count);

  // The picture read: its kind and the size it is shown at.
  TPicture Result() const;
  // Its bytes; none when they were past the limit, and it is shown as a frame.
  QByteArrayView Bytes() const { return FFull ? QByteArrayView() : QByteArrayView(FBytes); }
  // The bytes are no longer needed.
  void Release() {
    FBytes.clear();
    FBytes.squeeze();
  }

private:
  TPictureKind FKind = TPictureKind::Unknown;
  std::int32_t FWidth = 0, FHeight = 0;          // \picw, \pich
  std::int32_t FWidthGoal = 0, FHeightGoal = 0;  // \picwgoal, \pichgoal
  std::int32_t FScaleX = 100, FScaleY = 100;     // \picscalex, \picscaley
  QByteArray FBytes;
  int FNibble = -1;  // the high half of a hex byte read, or -1
  bool FFull = false;
};
