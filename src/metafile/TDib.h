#pragma once

#include "metafile/TMetafileBytes.h"

#include <QImage>

// Device-independent bitmaps as metafiles carry them: 1, 4, 8, 16, 24 and 32 bits a
// pixel, uncompressed or with bit fields, and PNG or JPEG inside. Rows the bytes
// cut off stay transparent; a bitmap past kMaxBitmapPixels, or of a form not read
// here, is a null image.
class TDib {
public:
  // info holds the header and the colour table, bits the rows (an enhanced
  // metafile keeps them apart).
  static QImage Image(const TMetafileBytes& info, const TMetafileBytes& bits);
  // A packed bitmap: header, colours and rows one after another.
  static QImage Packed(const TMetafileBytes& dib);
};
