#pragma once

#include "document/TRichDocument.h"

#include <QByteArrayView>

struct TRtfReadOptions {
  // A row definition that repeats the last one byte for byte takes its result
  // instead of being read again; off only to test that both give the same.
  bool ReuseRowDefinitions = true;
};

// Reads rich text into document in one pass. Damaged input is read as word
// processors read it: a truncated file, unbalanced braces, groups nested past
// the reader's depth limit (read flat), bad hex, unknown words. Returns false,
// and leaves document as it was, only for bytes that are not rich text at all:
// those that do not begin with a group opened by \rtf ("{\rtfoo" is another
// word). The loader then reads the same bytes as plain text.
bool ReadRtf(QByteArrayView bytes, TRichDocument& document, const TRtfReadOptions& options = {});
