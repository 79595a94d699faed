#pragma once

#include "TRichDocument.h"

#include <QByteArrayView>
#include <QString>

#include <exception>

enum class TLoadErrorKind {
  Open,    // the file could not be opened: missing, a folder, no permission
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

// Opens the file read-only, reads it whole, closes it, then parses it as rich
// text, or as plain text when it is not rich text.
TRichDocument LoadRichTextFile(const QString& path);

// Parses bytes already in memory the same way.
TRichDocument ParseRichText(QByteArrayView bytes);
