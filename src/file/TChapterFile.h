#pragma once

#include <QString>

#include <cstdint>

// The platform's side of loading a chapter: every system call the loader makes
// is behind this type, so that one source file per platform implements it
// (TChapterFilePosix.cpp, TChapterFileWin.cpp) and the build picks one;
// TChapterFile.cpp holds what they share.

// What the path names.
enum class TChapterFileKind : std::uint8_t {
  Regular,  // a file of known size: the one kind that is read
  Folder,   // a directory
  Other,    // a pipe, socket, device or anything else: never read
};

// How reading a regular file ended.
enum class TChapterRead : std::uint8_t {
  Whole,    // every byte it had when opened, and it stayed as it was meanwhile
  Failed,   // the system reported an error, or the file is larger than the limit
  Changed,  // cut short or written to while it was read: what was read is no chapter
};

// Raised by TChapterFile with the system's reason text, e.g. "No such file or directory".
class EChapterFile {
public:
  explicit EChapterFile(QString reason) : Reason(std::move(reason)) {}
  QString Reason;
};

// A chapter's bytes in memory of our own, copied from the file in one pass:
// whatever another program does to the file afterwards cannot reach the
// reader (a mapped file cut short kills the process that reads past its end).
class TChapterBytes {
public:
  TChapterBytes() = default;
  ~TChapterBytes();
  TChapterBytes(TChapterBytes&& other) noexcept;
  TChapterBytes& operator=(TChapterBytes&& other) noexcept;
  TChapterBytes(const TChapterBytes&) = delete;
  TChapterBytes& operator=(const TChapterBytes&) = delete;

  const char* Data() const { return FData; }
  std::int64_t Size() const { return FSize; }

private:
  friend class TChapterFile;
  enum class THold : std::uint8_t { None, Pages, Heap };
  // The platform's part: room for size bytes (throws std::bad_alloc), and
  // giving it back.
  void Allocate(std::int64_t size);
  void Release();

  char* FData = nullptr;
  std::int64_t FSize = 0;
  std::int64_t FCapacity = 0;  // bytes held, at least FSize
  THold FHold = THold::None;
};

// A chapter file: a regular file opened read-only, or what the path names
// when it is anything else, which is looked at but never opened (a pipe with
// no writer would hold the open, a device may act on it). Closed when
// destroyed.
class TChapterFile {
public:
  // Throws EChapterFile when the path cannot be looked at, or names a regular
  // file that cannot be opened.
  explicit TChapterFile(const QString& path);
  ~TChapterFile();
  TChapterFile(const TChapterFile&) = delete;
  TChapterFile& operator=(const TChapterFile&) = delete;

  TChapterFileKind Kind() const { return FKind; }
  // The size of a regular file as it was when opened.
  std::int64_t Size() const { return FStamp.Size; }
  // A regular file's bytes, as many as it had when opened, copied into bytes;
  // never more than limit.
  TChapterRead ReadAll(std::int64_t limit, TChapterBytes& bytes);
  void Close();

private:
  // What changes whenever a file is written to or cut: its size and its times
  // of modification and of change, in the platform's units.
  struct TStamp {
    std::int64_t Size = 0;
    std::int64_t Modified = 0;
    std::int64_t Changed = 0;
    bool operator==(const TStamp&) const = default;
  };

  // The platform's part, beside the constructor and Close: one read of up to
  // size bytes, giving the count read, 0 at the end and -1 on an error; and
  // the open file's stamp now (false when it cannot be had).
  std::int64_t ReadSome(char* data, std::int64_t size);
  bool StampNow(TStamp& stamp) const;

  std::intptr_t FHandle = -1;
  TChapterFileKind FKind = TChapterFileKind::Other;
  TStamp FStamp;  // as it was when opened
};
