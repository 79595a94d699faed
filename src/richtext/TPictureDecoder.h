#pragma once

#include "document/TRichDocument.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>

// Turning a picture's bytes into pixels, with no state: safe on any thread, so the
// cache runs it on its workers while the window goes on.

// The picture's own size in pixels at 96 an inch, read from its header only (a
// metafile's from the box it gives); empty where it cannot be shown or does not say.
QSize PictureNaturalSize(QByteArrayView bytes, TPictureKind kind);

// The picture at size: a bitmap decoded at that size (the format's own reduced
// decoding where it has one), a metafile played into an image of it. Null where the
// bytes cannot be shown; natural is PictureNaturalSize's answer.
QImage DecodePicture(QByteArrayView bytes, TPictureKind kind, QSize natural, QSize size);
