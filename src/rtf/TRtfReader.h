#pragma once

#include "document/TRichDocument.h"

#include <QByteArrayView>

// Reads bytes that begin with {\rtf into document in one pass. Returns false
// when the rich-text reading reports an error, which the loader answers by
// reading the same bytes as plain text; see TRtfReader.cpp for what counts.
struct TRtfReadOptions {
  // A row definition that repeats the last one byte for byte takes its result
  // instead of being read again; off only to test that both give the same.
  bool ReuseRowDefinitions = true;
};
bool ReadRtf(QByteArrayView bytes, TRichDocument& document, const TRtfReadOptions& options = {});
