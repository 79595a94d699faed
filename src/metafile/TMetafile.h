#pragma once

#include <QByteArrayView>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

// The two kinds of Windows metafile a document embeds.
enum class TMetafileKind {
  Wmf,  // a Windows metafile, placeable (with its own bounding box) or plain
  Emf,  // an enhanced metafile
};

// Plays a metafile onto painter so that its picture fills frame (in the painter's
// coordinates), clipped to it. Records it does not know are skipped one by one; a
// damaged metafile draws what it can. False when the bytes do not begin as a
// metafile of that kind, and nothing is drawn. The painter's state is left as it was.
bool PlayMetafile(QByteArrayView bytes, TMetafileKind kind, QPainter& painter, const QRectF& frame);

// The size the metafile says it is drawn at, in twips: a placeable metafile's box
// at its units per inch, an enhanced one's frame. None for a plain metafile, which
// does not say (its document gives the size), or for bytes that are no metafile.
std::optional<QSizeF> MetafileTwips(QByteArrayView bytes, TMetafileKind kind);
