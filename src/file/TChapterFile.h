#pragma once

#include <QString>

#include <cstdint>

// The platform's side of loading a chapter: every system call the loader makes
// is behind this type, so that one source file per platform implements it
// (TChapterFilePosix.cpp, TChapterFileWin.cpp) and the build picks one;
// TChapterFile.cpp holds what they share.

// What the path names once opened.
enum class TChapterFileKind : std::uint8_t {
  Regular,  // a file of known size
  Stream,   // a pipe: read to its end, size unknown
  Folder,   // a directory
  Other,    // a device, socket or anything else: never read
};

// Raised by TChapterFile with the system's reason text, e.g. "No such file or directory".
class EChapterFile {
public:
  explicit EChapterFile(QString reason) : Reason(std::move(reason)) {}
  QString Reason;
};

// The bytes of a chapter, held for as long as the document is being read:
// a read-only mapping of a regular file where the platform allows, else a
// buffer it owns.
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
  enum class THold : std::uint8_t { None, Mapped, Heap };
  void Release();

  char* FData = nullptr;
  std::int64_t FSize = 0;
  std::int64_t FCapacity = 0;  // bytes held, at least FSize
  THold FHold = THold::None;
};

// A chapter file opened read-only, never blocking on a pipe that has no
// writer. Closed when destroyed.
class TChapterFile {
public:
  // Throws EChapterFile when the path cannot be opened.
  explicit TChapterFile(const QString& path);
  ~TChapterFile();
  TChapterFile(const TChapterFile&) = delete;
  TChapterFile& operator=(const TChapterFile&) = delete;

  TChapterFileKind Kind() const { return FKind; }
  // The size of a regular file as it was when opened.
  std::int64_t Size() const { return FSize; }
  // The whole of a regular file (as large as it was when opened) or of a
  // stream. False on a read error, or when a stream passes limit bytes; only
  // that much of a stream is ever held.
  bool ReadAll(std::int64_t limit, TChapterBytes& bytes);
  void Close();

private:
  // The platform's part, beside the constructor and Close: a read-only mapping
  // of the whole regular file (false where it cannot be had), and one read of
  // up to size bytes, giving the count read, 0 at the end (of a pipe: once its
  // writer has closed it, or it has stayed silent for a second) and -1 on an
  // error.
  bool MapWhole(TChapterBytes& bytes);
  std::int64_t ReadSome(char* data, std::int64_t size);

  std::intptr_t FHandle = -1;
  TChapterFileKind FKind = TChapterFileKind::Other;
  std::int64_t FSize = 0;
};
