#pragma once

#include "document/TRichDocument.h"

#include <QByteArrayView>
#include <QString>

#include <exception>

enum class TLoadErrorKind {
  Open,    // the file could not be opened: missing, not a regular file, no permission, changed while read
  Stream,  // opened, but neither rich text nor plain text could be read from it
};

// Raised by the loader; the control layer turns it into the error the reader sees.
class ELoadError : public std::exception {
public:
  ELoadError(TLoadErrorKind kind, QString message) : Kind(kind), Message(std::move(message)) {}
  const char* what() const noexcept override { return "load error"; }
  TLoadErrorKind Kind;
  QString Message;  // the whole message as shown, e.g. Cannot open file "/x/CHAPTERS/da.rtf". No such file or directory
};

// The chapter-file loader. Opens the file read-only, copies its bytes whole
// into memory of its own, closes it, then reads them as rich text, or as plain
// text when they are not rich text. A chapter is a regular file (or a link to
// one). Throws ELoadError: Open when the file cannot be opened, is a folder, a
// pipe, a socket or a device, or was cut or written to while it was read;
// Stream when reading it fails or it is larger than the reader's limit.
TRichDocument LoadRichTextFile(const QString& path);

// Parses bytes already in memory the same way. Bytes that begin with {\rtf
// (after white space or a UTF-8 byte-order mark) are rich text; when the
// reader finds they are not (ReadRtf returns false: "{\rtfoo" is no \rtf),
// the same bytes are read as plain text. Plain text is code page 1251, or
// UTF-8 after a byte-order mark. Never throws.
TRichDocument ParseRichText(QByteArrayView bytes);
