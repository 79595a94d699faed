/*
 * Picks the player by the caller's kind, not by the bytes, and converts either header's size to
 * twips.
 */
#include "metafile/TMetafile.h"

#include "metafile/TEmfPlayer.h"
#include "metafile/TWmfPlayer.h"

bool PlayMetafile(QByteArrayView bytes, TMetafileKind kind, QPainter& painter, const QRectF& frame) {
  if (frame.isEmpty()) return false;
  const TMetafileBytes data(bytes);
  return kind == TMetafileKind::Emf ? TEmfPlayer::Play(data, painter, frame) : TWmfPlayer::Play(data, painter, frame);
}

std::optional<QSizeF> MetafileTwips(QByteArrayView bytes, TMetafileKind kind) {
  const TMetafileBytes data(bytes);
  if (kind == TMetafileKind::Emf) {
    const auto header = TEmfPlayer::ReadHeader(data);
    if (!header || header->Frame.isEmpty()) return std::nullopt;
    // The frame is in hundredths of a millimetre, 2540 to the inch: 5080 wide gives 2880 twips.
    return header->Frame.size() * (1440 / 2540.0);
  }
  const auto header = TWmfPlayer::ReadHeader(data);
  if (!header || !header->Placeable || header->Inch <= 0) return std::nullopt;
  // A box with swapped edges has negative sides, which isEmpty() would take for empty.
  const QSizeF box(std::abs(header->Box.width()), std::abs(header->Box.height()));
  if (box.isEmpty()) return std::nullopt;
  return box * (1440 / header->Inch);
}
