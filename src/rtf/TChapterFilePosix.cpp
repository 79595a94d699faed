#include "rtf/TChapterFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

TChapterBytes::~TChapterBytes() { Release(); }

TChapterBytes::TChapterBytes(TChapterBytes&& other) noexcept
    : FData(std::exchange(other.FData, nullptr)),
      FSize(std::exchange(other.FSize, 0)),
      FCapacity(std::exchange(other.FCapacity, 0)),
      FHold(std::exchange(other.FHold, THold::None)) {}

TChapterBytes& TChapterBytes::operator=(TChapterBytes&& other) noexcept {
  if (this != &other) {
    Release();
    FData = std::exchange(other.FData, nullptr);
    FSize = std::exchange(other.FSize, 0);
    FCapacity = std::exchange(other.FCapacity, 0);
    FHold = std::exchange(other.FHold, THold::None);
  }
  return *this;
}

void TChapterBytes::Release() {
  if (FHold == THold::Mapped) ::munmap(FData, static_cast<std::size_t>(FCapacity));
  if (FHold == THold::Heap) std::free(FData);
  FData = nullptr;
  FSize = FCapacity = 0;
  FHold = THold::None;
}

TChapterFile::TChapterFile(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  // Non-blocking, so that a named pipe with no writer cannot hang the open;
  // regular files ignore the flag.
  const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw EChapterFile(Reason(errno));
  FHandle = fd;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    Close();
    throw EChapterFile(Reason(error));
  }
  if (S_ISREG(info.st_mode)) {
    FKind = TChapterFileKind::Regular;
    FSize = info.st_size;
  } else if (S_ISFIFO(info.st_mode)) {
    FKind = TChapterFileKind::Stream;
  } else if (S_ISDIR(info.st_mode)) {
    FKind = TChapterFileKind::Folder;
  } else {
    FKind = TChapterFileKind::Other;
  }
}

TChapterFile::~TChapterFile() { Close(); }

void TChapterFile::Close() {
  if (FHandle >= 0) ::close(static_cast<int>(FHandle));
  FHandle = -1;
}

bool TChapterFile::ReadAll(std::int64_t limit, TChapterBytes& bytes) {
  const int fd = static_cast<int>(FHandle);
  bytes.Release();
  if (FKind == TChapterFileKind::Regular) {
    // Up to the size the file had when it was opened: a file that grows
    // meanwhile is read as it was.
    if (FSize > limit) return false;
    const std::size_t size = static_cast<std::size_t>(FSize);
    if (size > 0) {
      // Mapped read-only: no zeroed buffer to fill and no copy. The pages are
      // asked for at once, since the reader goes through every one of them.
      void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      struct stat info {};
      if (mapped != MAP_FAILED && (::fstat(fd, &info) != 0 || info.st_size < FSize)) {
        // Cut short meanwhile: the pages past its end could not be read.
        ::munmap(mapped, size);
        mapped = MAP_FAILED;
      }
      if (mapped != MAP_FAILED) {
        ::madvise(mapped, size, MADV_SEQUENTIAL);
        bytes.FData = static_cast<char*>(mapped);
        bytes.FSize = bytes.FCapacity = FSize;
        bytes.FHold = TChapterBytes::THold::Mapped;
        return true;
      }
    }
    // A file system that cannot map, or a file cut short: a plain read.
    bytes.FData = static_cast<char*>(std::malloc(std::max<std::size_t>(size, 1)));
    if (bytes.FData == nullptr) throw std::bad_alloc();
    bytes.FHold = TChapterBytes::THold::Heap;
    bytes.FCapacity = FSize;
    std::int64_t offset = 0;
    while (offset < FSize) {
      const ssize_t n = ::read(fd, bytes.FData + offset, static_cast<std::size_t>(FSize - offset));
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) break;
      offset += n;
    }
    bytes.FSize = offset;
    return true;
  }
  // A stream of no known size: grown by doubling, never past limit.
  std::int64_t offset = 0;
  for (;;) {
    if (offset == bytes.FCapacity) {
      if (bytes.FCapacity >= limit) return false;
      const std::int64_t capacity = std::min<std::int64_t>(limit, std::max<std::int64_t>(65536, bytes.FCapacity * 2));
      void* grown = std::realloc(bytes.FData, static_cast<std::size_t>(capacity));
      if (grown == nullptr) throw std::bad_alloc();
      bytes.FData = static_cast<char*>(grown);
      bytes.FCapacity = capacity;
      bytes.FHold = TChapterBytes::THold::Heap;
    }
    const ssize_t n = ::read(fd, bytes.FData + offset, static_cast<std::size_t>(bytes.FCapacity - offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) break;  // a pipe with nothing more to give
      return false;
    }
    if (n == 0) break;
    offset += n;
  }
  // The doubling's slack is given back before the bytes are read.
  if (offset > 0 && offset < bytes.FCapacity) {
    if (void* shrunk = std::realloc(bytes.FData, static_cast<std::size_t>(offset))) {
      bytes.FData = static_cast<char*>(shrunk);
      bytes.FCapacity = offset;
    }
  }
  bytes.FSize = offset;
  return true;
}
