#pragma once

#include "metafile/TMetafileBytes.h"

#include <QRectF>

#include <optional>

class QPainter;

// Enhanced metafiles: the header and the records.
class TEmfPlayer {
public:
  struct THeader {
    QRectF Frame;        // the picture's frame, hundredths of a millimetre
    QRectF Reference;    // the same in the device pixels the records count in
    QSizeF PixelsPerMm;  // of that device
  };
  static std::optional<THeader> ReadHeader(const TMetafileBytes& bytes);
  static bool Play(const TMetafileBytes& bytes, QPainter& painter, const QRectF& frame);
};
