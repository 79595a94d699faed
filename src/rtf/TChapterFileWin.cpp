#include "rtf/TChapterFile.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

#include <windows.h>

namespace {

// The system's own words for an error, in the language of the installed Windows.
QString Reason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // The text ends in a line break, which the message box must not show.
  QString reason = length > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed()
                              : QStringLiteral("System error %1").arg(error);
  LocalFree(text);
  return reason;
}

// Paths past MAX_PATH open only in their extended form.
QString ExtendedPath(const QString& path) {
  if (path.size() < MAX_PATH || path.startsWith(QLatin1String("\\\\"))) return path;
  if (path.size() > 2 && path[1] == QLatin1Char(':') && path[2] == QLatin1Char('\\'))
    return QStringLiteral("\\\\?\\") + path;
  return path;
}

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A large buffer is taken straight from the system, whose pages are committed
// as the file is read into them, rather than from the C heap.
constexpr std::size_t kLargeBytes = 2u << 20;

// ReadFile takes at most a DWORD's worth at once.
constexpr std::int64_t kMaxRead = 1 << 30;

// Reads into data up to size bytes; the count read, or -1 on an error. A pipe
// whose writer has closed it is at its end.
std::int64_t ReadSome(HANDLE file, char* data, std::int64_t size) {
  DWORD read = 0;
  if (!ReadFile(file, data, static_cast<DWORD>(std::min(size, kMaxRead)), &read, nullptr)) {
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
  }
  return read;
}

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
  if (FHold == THold::Mapped) VirtualFree(FData, 0, MEM_RELEASE);
  if (FHold == THold::Heap) std::free(FData);
  FData = nullptr;
  FSize = FCapacity = 0;
  FHold = THold::None;
}

TChapterFile::TChapterFile(const QString& path) {
  // By its wide-character name, so that any folder name opens whatever the code
  // page. Others may read the file meanwhile, as Windows' own viewers allow; one
  // that has it open for writing keeps it locked. Folders open too (backup
  // semantics), so that they are told apart from a file that is missing.
  const QString name = ExtendedPath(path);
  const HANDLE file =
      CreateFileW(reinterpret_cast<const wchar_t*>(name.utf16()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw EChapterFile(Reason(GetLastError()));
  FHandle = reinterpret_cast<std::intptr_t>(file);
  switch (GetFileType(file)) {
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION info{};
      LARGE_INTEGER size{};
      if (!GetFileInformationByHandle(file, &info) ||
          (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !GetFileSizeEx(file, &size))) {
        const DWORD error = GetLastError();
        Close();
        throw EChapterFile(Reason(error));
      }
      if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        FKind = TChapterFileKind::Folder;
      } else {
        FKind = TChapterFileKind::Regular;
        FSize = size.QuadPart;
      }
      break;
    }
    case FILE_TYPE_PIPE:
      FKind = TChapterFileKind::Stream;
      break;
    default:
      FKind = TChapterFileKind::Other;
      break;
  }
}

TChapterFile::~TChapterFile() { Close(); }

void TChapterFile::Close() {
  if (FHandle != -1) CloseHandle(Handle(FHandle));
  FHandle = -1;
}

bool TChapterFile::ReadAll(std::int64_t limit, TChapterBytes& bytes) {
  const HANDLE file = Handle(FHandle);
  bytes.Release();
  if (FKind == TChapterFileKind::Regular) {
    // Up to the size the file had when it was opened: a file that grows
    // meanwhile is read as it was.
    if (FSize > limit) return false;
    const std::size_t size = static_cast<std::size_t>(FSize);
    if (size >= kLargeBytes) {
      if (void* pages = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE)) {
        bytes.FData = static_cast<char*>(pages);
        bytes.FHold = TChapterBytes::THold::Mapped;
      }
    }
    if (bytes.FHold == TChapterBytes::THold::None) {
      bytes.FData = static_cast<char*>(std::malloc(std::max<std::size_t>(size, 1)));
      if (bytes.FData == nullptr) throw std::bad_alloc();
      bytes.FHold = TChapterBytes::THold::Heap;
    }
    bytes.FCapacity = FSize;
    std::int64_t offset = 0;
    while (offset < FSize) {
      const std::int64_t n = ReadSome(file, bytes.FData + offset, FSize - offset);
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
    const std::int64_t n = ReadSome(file, bytes.FData + offset, bytes.FCapacity - offset);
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
