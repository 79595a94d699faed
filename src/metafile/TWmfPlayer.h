#pragma once

#include "metafile/TMetafileBytes.h"

#include <QRectF>

#include <optional>

class QPainter;

// Windows metafiles: the placeable header, the metafile header and the records.
class TWmfPlayer {
public:
  struct THeader {
    qint64 RecordsAt = 0;  // offset of the first record
    bool Placeable = false;
    QRectF Box;          // the placeable header's bounding box, logical units
    double Inch = 1440;  // its logical units per inch
  };
  static std::optional<THeader> ReadHeader(const TMetafileBytes& bytes);
  static bool Play(const TMetafileBytes& bytes, QPainter& painter, const QRectF& frame);
};
