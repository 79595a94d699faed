#pragma once

#include "document/TRichDocument.h"

#include <QByteArrayView>

// Reads bytes that begin with {\rtf into document in one pass. Returns false
// when the rich-text reading reports an error, which the loader answers by
// reading the same bytes as plain text; see TRtfReader.cpp for what counts.
bool ReadRtf(QByteArrayView bytes, TRichDocument& document);
