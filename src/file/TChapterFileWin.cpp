#include "file/TChapterFile.h"

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <new>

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

// ReadFile takes at most a DWORD's worth at once.
constexpr std::int64_t kMaxRead = 1 << 30;

}  // namespace

void TChapterBytes::Allocate(std::int64_t size) {
  Release();
  if (size <= 0) return;
  FData = static_cast<char*>(std::malloc(static_cast<std::size_t>(size)));
  if (FData == nullptr) throw std::bad_alloc();
  FCapacity = size;
  FHold = THold::Heap;
}

void TChapterBytes::Release() {
  if (FHold != THold::None) std::free(FData);
  FData = nullptr;
  FSize = FCapacity = 0;
  FHold = THold::None;
}

TChapterFile::TChapterFile(const QString& path) {
  // By its wide-character name, so that any folder name opens whatever the code
  // page. Others may read the file meanwhile, as Windows' own viewers allow; one
  // that has it open for writing keeps it locked, and while we hold it no one
  // can write to it. Folders open too (backup semantics), so that they are told
  // apart from a file that is missing. Opening a pipe or a device here never
  // waits (a busy pipe fails at once); either is closed again unread.
  const QString name = ExtendedPath(path);
  const HANDLE file =
      CreateFileW(reinterpret_cast<const wchar_t*>(name.utf16()), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw EChapterFile(Reason(GetLastError()));
  FHandle = reinterpret_cast<std::intptr_t>(file);
  if (GetFileType(file) != FILE_TYPE_DISK) {
    FKind = TChapterFileKind::Other;
    Close();
    return;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = GetFileInformationByHandle(file, &info);
  if (known && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    FKind = TChapterFileKind::Folder;
    Close();
    return;
  }
  if (!known || !StampNow(FStamp)) {
    const DWORD error = GetLastError();
    Close();
    throw EChapterFile(Reason(error));
  }
  FKind = TChapterFileKind::Regular;
}

void TChapterFile::Close() {
  if (FHandle != -1) CloseHandle(Handle(FHandle));
  FHandle = -1;
}

std::int64_t TChapterFile::ReadSome(char* data, std::int64_t size) {
  DWORD read = 0;
  if (!ReadFile(Handle(FHandle), data, static_cast<DWORD>(std::min(size, kMaxRead)), &read, nullptr)) return -1;
  return read;
}

bool TChapterFile::StampNow(TStamp& stamp) const {
  FILE_BASIC_INFO times{};
  LARGE_INTEGER size{};
  if (!GetFileInformationByHandleEx(Handle(FHandle), FileBasicInfo, &times, sizeof times) ||
      !GetFileSizeEx(Handle(FHandle), &size))
    return false;
  stamp = {size.QuadPart, times.LastWriteTime.QuadPart, times.ChangeTime.QuadPart};
  return true;
}
