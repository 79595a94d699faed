#include "file/TChapterFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// How long a pipe may stay silent before what it gave is taken as the whole
// chapter: a writer that holds it open without writing cannot hold the window.
constexpr int kStreamIdleMs = 1000;

}  // namespace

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

void TChapterFile::Close() {
  if (FHandle >= 0) ::close(static_cast<int>(FHandle));
  FHandle = -1;
}

bool TChapterFile::MapWhole(TChapterBytes& bytes) {
  const int fd = static_cast<int>(FHandle);
  const std::size_t size = static_cast<std::size_t>(FSize);
  // Mapped read-only: no zeroed buffer to fill and no copy. The pages are
  // asked for at once, since the reader goes through every one of them.
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (mapped == MAP_FAILED) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size < FSize) {
    // Cut short meanwhile: the pages past its end could not be read.
    ::munmap(mapped, size);
    return false;
  }
  ::madvise(mapped, size, MADV_SEQUENTIAL);
  bytes.FData = static_cast<char*>(mapped);
  bytes.FSize = bytes.FCapacity = FSize;
  bytes.FHold = TChapterBytes::THold::Mapped;
  return true;
}

std::int64_t TChapterFile::ReadSome(char* data, std::int64_t size) {
  const int fd = static_cast<int>(FHandle);
  for (;;) {
    const ssize_t n = ::read(fd, data, static_cast<std::size_t>(size));
    if (n > 0 || (n == 0 && FKind != TChapterFileKind::Stream)) return n;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return -1;
    // Opened without blocking, a pipe has nothing to give (EAGAIN) whenever its
    // writer is slower than the reader, and reads as ended (0) until a writer
    // comes: it is waited for until its writer closes it, or it falls silent.
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, kStreamIdleMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(wait.revents & POLLIN)) return 0;
  }
}
