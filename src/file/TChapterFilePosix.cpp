#include "file/TChapterFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

TChapterFileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return TChapterFileKind::Regular;
  if (S_ISDIR(mode)) return TChapterFileKind::Folder;
  return TChapterFileKind::Other;
}

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Faulting in a fresh page for every 4 KB costs several times the copy
// itself; in pages of 2 MB the copy runs at the page cache's speed.
constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t RoundUp(std::size_t value, std::size_t step) { return (value + step - 1) / step * step; }

// Anonymous memory of whole huge pages, aligned to one: the kernel backs an
// advised range with huge pages only where it covers whole aligned ones.
char* HugePages(std::size_t length) {
  void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  char* const first = static_cast<char*>(raw);
  char* const start = reinterpret_cast<char*>(RoundUp(reinterpret_cast<std::uintptr_t>(first), kHugePage));
  if (start > first) ::munmap(first, static_cast<std::size_t>(start - first));
  if (const std::size_t tail = static_cast<std::size_t>(first + length + kHugePage - (start + length)); tail > 0)
    ::munmap(start + length, tail);
#ifdef MADV_HUGEPAGE
  ::madvise(start, length, MADV_HUGEPAGE);
#endif
  return start;
}

}  // namespace

void TChapterBytes::Allocate(std::int64_t size) {
  Release();
  if (size <= 0) return;
  const auto bytes = static_cast<std::size_t>(size);
  if (bytes >= kHugePage) {
    const std::size_t length = RoundUp(bytes, kHugePage);
    FData = HugePages(length);
    if (FData == nullptr) throw std::bad_alloc();
    FCapacity = static_cast<std::int64_t>(length);
    FHold = THold::Pages;
    return;
  }
  FData = static_cast<char*>(std::malloc(bytes));
  if (FData == nullptr) throw std::bad_alloc();
  FCapacity = size;
  FHold = THold::Heap;
}

void TChapterBytes::Release() {
  if (FHold == THold::Pages) ::munmap(FData, static_cast<std::size_t>(FCapacity));
  if (FHold == THold::Heap) std::free(FData);
  FData = nullptr;
  FSize = FCapacity = 0;
  FHold = THold::None;
}

TChapterFile::TChapterFile(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  // Looked at before it is opened: opening a pipe waits for its writer, and
  // opening a device may act on it. A link is followed, to what it names.
  struct stat info {};
  if (::stat(native.constData(), &info) != 0) throw EChapterFile(Reason(errno));
  FKind = KindOf(info.st_mode);
  if (FKind != TChapterFileKind::Regular) return;
  // Should the path have become a pipe or a terminal since, the open neither
  // waits for a writer nor takes the terminal; regular files ignore both flags.
  const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw EChapterFile(Reason(errno));
  FHandle = fd;
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    Close();
    throw EChapterFile(Reason(error));
  }
  FKind = KindOf(info.st_mode);
  if (FKind != TChapterFileKind::Regular) {
    Close();
    return;
  }
  FStamp = {info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

void TChapterFile::Close() {
  if (FHandle >= 0) ::close(static_cast<int>(FHandle));
  FHandle = -1;
}

std::int64_t TChapterFile::ReadSome(char* data, std::int64_t size) {
  // Linux reads at most 2 GB at once; a chapter may be up to 4 GB.
  constexpr std::int64_t kMaxRead = std::int64_t(1) << 30;
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(FHandle), data, static_cast<std::size_t>(std::min(size, kMaxRead)));
    if (n >= 0) return n;
    if (errno != EINTR) return -1;
  }
}

bool TChapterFile::StampNow(TStamp& stamp) const {
  struct stat info {};
  if (::fstat(static_cast<int>(FHandle), &info) != 0) return false;
  stamp = {info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
  return true;
}
