/*
 * Moves a chapter's buffer between owners and fills it from an open file. ReadAll loops over the
 * platform's ReadSome, then compares a fresh stamp with the one taken at opening. Allocating and
 * freeing are the platform's part too.
 */
#include "file/TChapterFile.h"

#include <utility>

TChapterBytes::~TChapterBytes() { Release(); }

// Leaves other with THold::None, so its destructor frees nothing.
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

TChapterRead TChapterFile::ReadAll(std::int64_t limit, TChapterBytes& bytes) {
  bytes.Release();
  if (FKind != TChapterFileKind::Regular || FStamp.Size > limit) return TChapterRead::Failed;
  bytes.Allocate(FStamp.Size);
  std::int64_t offset = 0;
  while (offset < FStamp.Size) {
    const std::int64_t n = ReadSome(bytes.FData + offset, FStamp.Size - offset);
    if (n < 0) return TChapterRead::Failed;
    // The file ended early; stopping here avoids an endless loop and gives Changed below.
    if (n == 0) break;
    offset += n;
  }
  // Set only now, so after a failed read Size() stays 0.
  bytes.FSize = offset;
  // Written to or cut meanwhile (another program saving it, a copy over it):
  // the bytes are part before and part after, which no one ever wrote.
  TStamp now;
  if (!StampNow(now)) return TChapterRead::Failed;
  return offset == FStamp.Size && now == FStamp ? TChapterRead::Whole : TChapterRead::Changed;
}
