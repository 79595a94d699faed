#pragma once

#include "document/TRichDocument.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// Decodes the document's pictures when they are shown, at the size shown, keeping
// only a bounded number of decoded images: a chapter of many pictures costs the
// bytes of the file, not those of every picture decoded at once. Decoding runs on a
// few worker threads, so that no paint waits on a picture: one not decoded yet shows
// its frame, and the view is told to paint again when its pixels come. Everything
// else of the cache (its entries, what is asked for) lives on the window's thread.
class TPictureCache {
public:
  // Decoded pixels kept in all; the image shown longest ago goes first.
  static constexpr qsizetype kMaxCachedBytes = 96 << 20;
  // A picture claiming more pixels than this is not decoded (a 60000 x 60000 PNG
  // header would ask for gigabytes): it is shown as a frame.
  static constexpr qint64 kMaxPixels = 40'000'000;
  // Nor is one shown larger than this (a huge \picscalex, a deep zoom).
  static constexpr qint64 kMaxShownPixels = 16'000'000;

  // What Image gives: the picture's pixels, or while it is decoded at the size asked
  // for the pixels of another size it was shown at (Exact false), or null: a frame.
  struct TShown {
    QImage Image;
    bool Exact = false;
  };

  TPictureCache();
  ~TPictureCache();
  TPictureCache(const TPictureCache&) = delete;
  TPictureCache& operator=(const TPictureCache&) = delete;

  // A new document, or the same one again (serial unchanged: a zoom, a new font),
  // whose decoded images may stand in while those of the new sizes are decoded.
  // Decodes asked for before are dropped when they come.
  void Reset(const TRichDocument* document, std::optional<std::uint64_t> serial = std::nullopt);
  // Called on the window's thread when decoded pixels have come.
  void SetDecoded(std::function<void()> decoded) { FDecoded = std::move(decoded); }
  // The picture's own size in pixels, read from its header only; empty if it
  // cannot be decoded here or its bytes do not say.
  QSize NaturalSize(std::size_t picture);
  // The picture at size if it is decoded; otherwise its decoding is asked for.
  TShown Shown(std::size_t picture, QSize size);
  // The picture decoded at size here and now, or a null image where it cannot be.
  QImage Image(std::size_t picture, QSize size);

  std::size_t DecodeCount() const { return FDecodeCount; }
  qsizetype CachedBytes() const { return FBytes; }
  // The sizes the picture is held decoded at.
  std::vector<QSize> CachedSizes(std::size_t picture) const;
  std::size_t PendingCount() const { return FPending.size(); }

  // Decodes asked for by every cache so far: a test and benchmark hook, as is the next.
  static std::uint64_t RequestCount();
  // Waits until the workers are idle and hands their results to the caches.
  static void SettleDecodes();

private:
  struct TEntry {
    std::size_t Picture = 0;
    QSize Size;
    QImage Image;
  };
  struct TShared;
  struct TReceiver;

  // Whether a picture may be decoded at size at all.
  bool Decodable(std::size_t picture, QSize size);
  void Request(std::size_t picture, QSize size);
  void Deliver(std::uint64_t generation, std::size_t picture, QSize size, QImage image, bool decoded);
  void Keep(std::size_t picture, QSize size, QImage image);

  const TRichDocument* FDocument = nullptr;
  std::optional<std::uint64_t> FSerial;
  std::uint64_t FGeneration = 0;
  std::vector<std::optional<QSize>> FSizes;
  std::vector<bool> FBroken;                          // damaged bytes, known once decoded
  std::list<TEntry> FEntries;                         // most recently used first
  std::set<std::pair<std::size_t, qint64>> FPending;  // picture and size asked of the workers
  qsizetype FBytes = 0;
  std::size_t FDecodeCount = 0;
  std::function<void()> FDecoded;
  std::shared_ptr<TShared> FShared;
  std::unique_ptr<QObject> FReceiver;
};
