#include "rtf/TRtfReader.h"

#include "rtf/TCodePage.h"
#include "rtf/TRtfLimits.h"
#include "rtf/TRtfParser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

ELoadError OpenError(const QString& path, int error) {
  const QString fullPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  return ELoadError(TLoadErrorKind::Open, QStringLiteral("Cannot open file \"%1\". %2")
                                              .arg(fullPath, QString::fromLocal8Bit(std::strerror(error))));
}

ELoadError StreamError() { return ELoadError(TLoadErrorKind::Stream, QStringLiteral("Failed to Load Stream")); }

class TFileHandle {
public:
  explicit TFileHandle(int fd) : FFd(fd) {}
  ~TFileHandle() { Close(); }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int Fd() const { return FFd; }
  void Close() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
  }

private:
  int FFd;
};

// The bytes of a regular file. A large one goes into an anonymous mapping that
// asks for huge pages: a chapter of a hundred megabytes would otherwise take
// tens of thousands of page faults before the first byte is parsed.
class TFileBuffer {
public:
  explicit TFileBuffer(std::size_t size) : FSize(size) {
    if (size >= kHugePageBytes) {
      void* mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (mapped != MAP_FAILED) {
        ::madvise(mapped, size, MADV_HUGEPAGE);
        FData = static_cast<char*>(mapped);
        FMapped = true;
        return;
      }
    }
    FData = static_cast<char*>(std::malloc(std::max<std::size_t>(size, 1)));
    if (FData == nullptr) throw std::bad_alloc();
  }
  ~TFileBuffer() {
    if (FMapped) {
      ::munmap(FData, FSize);
    } else {
      std::free(FData);
    }
  }
  TFileBuffer(const TFileBuffer&) = delete;
  TFileBuffer& operator=(const TFileBuffer&) = delete;
  char* Data() const { return FData; }
  std::size_t Size() const { return FSize; }

private:
  static constexpr std::size_t kHugePageBytes = 2u << 20;
  char* FData = nullptr;
  std::size_t FSize;
  bool FMapped = false;
};

// Reads up to size bytes, the size the file had when it was opened: a file
// that grows meanwhile is read as it was. The count read, or -1 on a read error.
qsizetype ReadSized(int fd, char* data, qsizetype size) {
  qsizetype offset = 0;
  while (offset < size) {
    const ssize_t n = ::read(fd, data + offset, static_cast<std::size_t>(size - offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    offset += n;
  }
  return offset;
}

// Reads a file of no known size (a pipe, a device) to its end. False on a read
// error or when it would pass kMaxFileBytes.
bool ReadUnsized(int fd, QByteArray& bytes) {
  qsizetype offset = 0;
  for (;;) {
    if (offset == bytes.size()) {
      if (bytes.size() >= kMaxFileBytes) return false;
      bytes.resize(std::min<qsizetype>(kMaxFileBytes, std::max<qsizetype>(65536, bytes.size() * 2)));
    }
    const ssize_t n = ::read(fd, bytes.data() + offset, static_cast<std::size_t>(bytes.size() - offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) break;  // a pipe with nothing more to give
      return false;
    }
    if (n == 0) break;
    offset += n;
  }
  bytes.resize(offset);
  bytes.squeeze();
  return true;
}

bool StartsWith(QByteArrayView bytes, QByteArrayView prefix) {
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), static_cast<std::size_t>(prefix.size())) == 0;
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
  TRichDocument doc;
  const bool utf8 = StartsWith(bytes, kUtf8Bom);
  if (utf8) bytes = bytes.sliced(3);
  qsizetype lineBreaks = 0;
  for (char c : bytes) lineBreaks += c == '\n' || c == '\r';
  doc.Reserve(static_cast<std::size_t>(std::min<qsizetype>(bytes.size() + lineBreaks, kMaxTextLength)));
  const char16_t* table = TCodePage::ForNumber(1251).ByteTable();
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
      for (qsizetype i = 0; i < n; ++i) buffer[i] = table[static_cast<unsigned char>(line[i])];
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
  doc.Finish();
  return doc;
}

}  // namespace

TRichDocument LoadRichTextFile(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  // Non-blocking, so that a named pipe with no writer cannot hang the open;
  // regular files ignore the flag.
  TFileHandle file(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.Fd() < 0) throw OpenError(path, errno);
  struct stat info {};
  if (::fstat(file.Fd(), &info) != 0) throw OpenError(path, errno);
  if (S_ISDIR(info.st_mode)) throw OpenError(path, EISDIR);
  if (S_ISREG(info.st_mode)) {
    if (info.st_size > kMaxFileBytes) throw StreamError();
    const TFileBuffer buffer(static_cast<std::size_t>(info.st_size));
    const qsizetype length = ReadSized(file.Fd(), buffer.Data(), static_cast<qsizetype>(info.st_size));
    if (length < 0) throw StreamError();
    file.Close();
    return ParseRichText(QByteArrayView(buffer.Data(), length));
  }
  QByteArray bytes;
  if (!ReadUnsized(file.Fd(), bytes)) throw StreamError();
  file.Close();
  return ParseRichText(bytes);
}

TRichDocument ParseRichText(QByteArrayView bytes) {
  if (const qsizetype start = RichTextStart(bytes); start >= 0) {
    TRichDocument doc;
    if (ParseRtf(bytes.sliced(start), doc)) return doc;
  }
  return ReadPlainText(bytes);
}
