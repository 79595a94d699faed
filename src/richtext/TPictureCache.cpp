#include "richtext/TPictureCache.h"

#include <QBuffer>
#include <QImageReader>

namespace {

const char* FormatOf(TPictureKind kind) {
  switch (kind) {
  case TPictureKind::Png: return "png";
  case TPictureKind::Jpeg: return "jpeg";
  default: return nullptr;  // metafiles have no reader here
  }
}

}  // namespace

void TPictureCache::Reset(const TRichDocument* document) {
  FDocument = document;
  FSizes.assign(document ? document->Pictures().size() : 0, std::nullopt);
  FEntries.clear();
  FBytes = 0;
}

QSize TPictureCache::NaturalSize(std::size_t picture) {
  if (picture >= FSizes.size()) return {};
  std::optional<QSize>& slot = FSizes[picture];
  if (slot) return *slot;
  slot = QSize();
  const TPicture& p = FDocument->Pictures()[picture];
  const char* format = FormatOf(p.Kind);
  const QByteArrayView bytes = FDocument->PictureBytes(p);
  if (!format || bytes.isEmpty()) return *slot;
  QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  const QSize size = reader.size();
  if (size.isValid() && size.width() > 0 && size.height() > 0 &&
      static_cast<qint64>(size.width()) * size.height() <= kMaxPixels)
    slot = size;
  return *slot;
}

QImage TPictureCache::Image(std::size_t picture, QSize size) {
  if (size.isEmpty()) return {};
  for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
    if (it->Picture == picture && it->Size == size) {
      FEntries.splice(FEntries.begin(), FEntries, it);
      return FEntries.front().Image;
    }
  }
  const QSize natural = NaturalSize(picture);
  if (natural.isEmpty() || static_cast<qint64>(size.width()) * size.height() > kMaxShownPixels) return {};
  const TPicture& p = FDocument->Pictures()[picture];
  const QByteArrayView bytes = FDocument->PictureBytes(p);
  QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, FormatOf(p.Kind));
  // A picture shown smaller than it is stored is decoded at the size shown.
  if (size.width() < natural.width() || size.height() < natural.height()) reader.setScaledSize(size);
  QImage image = reader.read();
  ++FDecodeCount;
  if (image.isNull()) {
    // Damaged bytes: remember so, and the frame stays.
    FSizes[picture] = QSize();
    return {};
  }
  if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  FEntries.push_front(TEntry{picture, size, image});
  FBytes += image.sizeInBytes();
  while (FEntries.size() > 1 && FBytes > kMaxCachedBytes) {
    FBytes -= FEntries.back().Image.sizeInBytes();
    FEntries.pop_back();
  }
  return image;
}
