#pragma once

#include "document/TRichDocument.h"

#include <QtGlobal>

class TFormatCache;
class TPictureCache;

// What laying out a block reads besides the block: the document, its formats as
// Qt's, the sizes of its pictures, and the width of the text area.
struct TLayoutContext {
  const TRichDocument* Document = nullptr;
  TFormatCache* Formats = nullptr;
  TPictureCache* Pictures = nullptr;
  qreal Width = 0;
};
