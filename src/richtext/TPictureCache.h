#pragma once

#include "document/TRichDocument.h"

#include <QImage>
#include <QSize>

#include <list>
#include <optional>
#include <vector>

// Decodes the document's pictures when they are shown, keeping only a bounded
// number of decoded images: a chapter of many pictures costs the bytes of the file,
// not those of every picture decoded at once.
class TPictureCache {
public:
  // Decoded pixels kept in all; the image shown longest ago goes first.
  static constexpr qsizetype kMaxCachedBytes = 96 << 20;
  // A picture claiming more pixels than this is not decoded (a 60000 x 60000 PNG
  // header would ask for gigabytes): it is shown as a frame.
  static constexpr qint64 kMaxPixels = 40'000'000;
  // Nor is one shown larger than this (a huge \picscalex, a deep zoom).
  static constexpr qint64 kMaxShownPixels = 16'000'000;

  void Reset(const TRichDocument* document);
  // The picture's own size in pixels, read from its header only; empty if it
  // cannot be decoded here (a metafile, damaged bytes).
  QSize NaturalSize(std::size_t picture);
  // The picture decoded at size, or a null image where it cannot be.
  QImage Image(std::size_t picture, QSize size);
  std::size_t DecodeCount() const { return FDecodeCount; }
  qsizetype CachedBytes() const { return FBytes; }

private:
  struct TEntry {
    std::size_t Picture = 0;
    QSize Size;
    QImage Image;
  };

  const TRichDocument* FDocument = nullptr;
  std::vector<std::optional<QSize>> FSizes;
  std::list<TEntry> FEntries;  // most recently used first
  qsizetype FBytes = 0;
  std::size_t FDecodeCount = 0;
};
