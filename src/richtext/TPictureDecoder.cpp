/*
 * Sends each picture down one of two paths by its kind: WMF and EMF are played through a QPainter
 * into an image, PNG and JPEG go through QImageReader. A kind on neither path gives an empty size
 * or a null image. The natural size is worked out first, because a bitmap decode uses it to choose
 * between scaling while reading and scaling afterwards; a metafile is decoded without it.
 */
#include "richtext/TPictureDecoder.h"

#include "metafile/TMetafile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <optional>

namespace {

const char* FormatOf(TPictureKind kind) {
  switch (kind) {
  case TPictureKind::Png: return "png";
  case TPictureKind::Jpeg: return "jpeg";
  default: return nullptr;
  }
}

std::optional<TMetafileKind> MetafileOf(TPictureKind kind) {
  if (kind == TPictureKind::Wmf) return TMetafileKind::Wmf;
  if (kind == TPictureKind::Emf) return TMetafileKind::Emf;
  return std::nullopt;
}

QImage PlayInto(QByteArrayView bytes, TMetafileKind kind, QSize size) {
  // Transparent where the metafile draws nothing: the page shows through, as in a word processor.
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage starts with uninitialised pixels, so it is cleared before anything is drawn.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  if (!PlayMetafile(bytes, kind, painter, QRectF(QPointF(), QSizeF(size)))) return {};
  return image;
}

}  // namespace

QSize PictureNaturalSize(QByteArrayView bytes, TPictureKind kind) {
  if (bytes.isEmpty()) return {};
  if (const auto metafile = MetafileOf(kind)) {
    const std::optional<QSizeF> twips = MetafileTwips(bytes, *metafile);
    if (!twips) return {};
    // An inch is 1440 twips, so 15 make a pixel at 96 an inch: 3000 twips give 200. The cap keeps
    // the rounded value within int.
    const QSize size(static_cast<int>(std::lround(std::min(twips->width() / 15, 1e6))),
                     static_cast<int>(std::lround(std::min(twips->height() / 15, 1e6))));
    return size.width() > 0 && size.height() > 0 ? size : QSize();
  }
  const char* format = FormatOf(kind);
  if (!format) return {};
  // Wraps the caller's bytes without copying them, so they must outlive the reader.
  QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  const QSize size = reader.size();
  return size.isValid() && size.width() > 0 && size.height() > 0 ? size : QSize();
}

QImage DecodePicture(QByteArrayView bytes, TPictureKind kind, QSize natural, QSize size) {
  if (size.isEmpty() || bytes.isEmpty()) return {};
  if (const auto metafile = MetafileOf(kind)) return PlayInto(bytes, *metafile, size);
  const char* format = FormatOf(kind);
  if (!format || natural.isEmpty()) return {};
  QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // A picture shown smaller than it is stored is decoded at the size shown: JPEG
  // decodes at a fraction of its size, so its full pixels never exist.
  if (size.width() < natural.width() || size.height() < natural.height()) reader.setScaledSize(size);
  QImage image = reader.read();
  if (image.isNull()) return {};
  // A picture shown larger was read at its own size: 100 x 50 asked for at 200 x 100 is stretched
  // here.
  if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}
