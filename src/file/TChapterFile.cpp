#include "file/TChapterFile.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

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

TChapterFile::~TChapterFile() { Close(); }

bool TChapterFile::ReadAll(std::int64_t limit, TChapterBytes& bytes) {
  bytes.Release();
  if (FKind == TChapterFileKind::Regular) {
    // Up to the size the file had when it was opened: a file that grows
    // meanwhile is read as it was.
    if (FSize > limit) return false;
    if (FSize > 0 && MapWhole(bytes)) return true;
    // A file system that cannot map, or a file cut short: a plain read.
    bytes.FData = static_cast<char*>(std::malloc(std::max<std::size_t>(static_cast<std::size_t>(FSize), 1)));
    if (bytes.FData == nullptr) throw std::bad_alloc();
    bytes.FHold = TChapterBytes::THold::Heap;
    bytes.FCapacity = FSize;
    std::int64_t offset = 0;
    while (offset < FSize) {
      const std::int64_t n = ReadSome(bytes.FData + offset, FSize - offset);
      if (n < 0) return false;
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
    const std::int64_t n = ReadSome(bytes.FData + offset, bytes.FCapacity - offset);
    if (n < 0) return false;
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
