#include "file/TChapterLoader.h"

#include "codepage/TCodePage.h"
#include "document/TDocumentBuilder.h"
#include "file/TChapterFile.h"
#include "rtf/TRtfLimits.h"
#include "rtf/TRtfReader.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

ELoadError OpenError(const QString& path, const QString& reason) {
  // As the system writes paths: C:\...\CHAPTERS\tableI.rtf on Windows.
  const QString fullPath = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  return ELoadError(TLoadErrorKind::Open, QStringLiteral("Cannot open file \"%1\". %2").arg(fullPath, reason));
}

ELoadError StreamError() { return ELoadError(TLoadErrorKind::Stream, QStringLiteral("Failed to Load Stream")); }

bool StartsWith(QByteArrayView bytes, QByteArrayView prefix) {
  return bytes.size() >= prefix.size() &&
         std::memcmp(bytes.data(), prefix.data(), static_cast<std::size_t>(prefix.size())) == 0;
}

// Rich text is recognised by {\rtf after optional white space; a UTF-8
// byte-order mark before it, as some converters write, is allowed too. Where
// the {\rtf begins, or -1 when the bytes are not rich text.
qsizetype RichTextStart(QByteArrayView bytes) {
  qsizetype i = StartsWith(bytes, kUtf8Bom) ? 3 : 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  return StartsWith(bytes.sliced(i), "{\\rtf") ? i : -1;
}

// Plain text: code page 1251, or UTF-8 after a byte-order mark. CR LF, LF and
// CR each end a line. Lines are decoded one at a time straight into the
// document, so the whole text is never held twice.
TRichDocument ReadPlainText(QByteArrayView bytes) {
  TDocumentBuilder doc;
  const bool utf8 = StartsWith(bytes, kUtf8Bom);
  if (utf8) bytes = bytes.sliced(3);
  qsizetype lineBreaks = 0;
  for (char c : bytes) lineBreaks += c == '\n' || c == '\r';
  doc.Reserve(static_cast<std::size_t>(std::min<qsizetype>(bytes.size() + lineBreaks, kMaxTextLength)));
  const TCodePage& page = TCodePage::ForNumber(1251);
  char16_t buffer[4096];
  auto appendLine = [&](QByteArrayView line) {
    const qsizetype room = qsizetype(kMaxTextLength) - 2 - doc.Text().size();
    if (room <= 0) return false;
    if (utf8) {
      doc.AppendText(QString::fromUtf8(line.first(std::min(line.size(), room))), 0);
      return true;
    }
    line = line.first(std::min(line.size(), room));
    while (!line.isEmpty()) {
      const qsizetype n = std::min<qsizetype>(line.size(), std::ssize(buffer));
      page.DecodeBytes(reinterpret_cast<const unsigned char*>(line.data()), static_cast<std::size_t>(n), buffer);
      doc.AppendText(QStringView(buffer, n), 0);
      line = line.sliced(n);
    }
    return true;
  };
  qsizetype start = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\n' && c != '\r') continue;
    if (!appendLine(bytes.sliced(start, i - start))) break;
    doc.EndParagraph(0);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) appendLine(bytes.sliced(start));
  return doc.Finish();
}

}  // namespace

TRichDocument LoadRichTextFile(const QString& path) {
  TChapterBytes bytes;
  try {
    TChapterFile file(path);
    switch (file.Kind()) {
    case TChapterFileKind::Regular: break;
    case TChapterFileKind::Folder: throw OpenError(path, QStringLiteral("Is a directory"));
    // A device would be read until the size limit (the zero device) or never
    // end, and a pipe for as long as its writer pleases: a chapter is neither.
    case TChapterFileKind::Other: throw OpenError(path, QStringLiteral("Not a regular file"));
    }
    switch (file.ReadAll(kMaxFileBytes, bytes)) {
    case TChapterRead::Whole: break;
    case TChapterRead::Failed: throw StreamError();
    case TChapterRead::Changed: throw OpenError(path, QStringLiteral("The file changed while it was read"));
    }
  } catch (const EChapterFile& error) {
    throw OpenError(path, error.Reason);
  }
  return ParseRichText(QByteArrayView(bytes.Data(), static_cast<qsizetype>(bytes.Size())));
}

TRichDocument ParseRichText(QByteArrayView bytes) {
  if (const qsizetype start = RichTextStart(bytes); start >= 0) {
    TRichDocument doc;
    if (ReadRtf(bytes.sliced(start), doc)) return doc;
  }
  return ReadPlainText(bytes);
}
