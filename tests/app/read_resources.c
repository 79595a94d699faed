// Reads a Windows program's identity through the system's own functions, as
// Explorer, the task bar and the loader do, and prints one fact a line in UTF-8:
//
//   read_resources.exe PROGRAM.exe
//
// Built and run under Wine by test_wine.py.
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

// Not in every mingw-w64 header set.
#ifndef CompatibilityInformationInActivationContext
#define CompatibilityInformationInActivationContext 6
#endif
typedef struct {
  GUID Id;
  int Type;  // 1 an operating system, 2 a mitigation
  ULONGLONG MaxVersionTested;
} TCompatibilityElement;
// QueryActCtxW fills this directly, so the order and types of the fields have to match the
// system's own structure. The array gives room for 16 elements.
typedef struct {
  DWORD ElementCount;
  TCompatibilityElement Elements[16];
} TCompatibility;

// Formats the line in wide characters and turns it into UTF-8 in one go, whatever the console's
// code page.
static void Print(const wchar_t* name, const wchar_t* value) {
  char line[2048];
  wchar_t wide[1024];
  swprintf(wide, 1024, L"%ls=%ls\n", name, value);
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, line, sizeof line, NULL, NULL);
  // The length counts the closing null, because the input was passed as -1; it is left out of the
  // output. A failed conversion gives 0 and prints nothing.
  if (length > 1) fwrite(line, 1, (size_t)(length - 1), stdout);
}

// Prints nothing for a program without version information or with a block over 64 KB.
static void PrintVersion(const wchar_t* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  static BYTE block[65536];
  if (!size || size > sizeof block || !GetFileVersionInfoW(path, 0, size, block)) return;
  WORD* translation = NULL;
  UINT length = 0;
  // The length is in bytes: one translation is two words, a language and a code page, so fewer
  // than 4 bytes hold none.
  if (!VerQueryValueW(block, L"\\VarFileInfo\\Translation", (void**)&translation, &length) || length < 4) return;
  wchar_t text[64];
  swprintf(text, 64, L"%04x %04x", translation[0], translation[1]);
  Print(L"Translation", text);
  const wchar_t* names[] = {L"FileDescription",  L"ProductName", L"InternalName",
                            L"OriginalFilename", L"FileVersion", L"ProductVersion"};
  for (size_t i = 0; i < sizeof names / sizeof *names; ++i) {
    wchar_t query[128];
    // The strings lie under a key made of both words as four hex digits each, zeros kept: 0x0409
    // and 0x04b0 give \StringFileInfo\040904b0\ProductName. A name that is not there is passed
    // over.
    swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1], names[i]);
    wchar_t* value = NULL;
    if (VerQueryValueW(block, query, (void**)&value, &length) && value) Print(names[i], value);
  }
}

// For each size, the image Windows picks from the main icon, as it is made.
static void PrintIcons(const wchar_t* path) {
  // Opened as data: none of the program's code runs, and its resources can still be found.
  HMODULE module = LoadLibraryExW(path, NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  HRSRC group = module ? FindResourceW(module, L"MAINICON", (LPCWSTR)RT_GROUP_ICON) : NULL;
  BYTE* directory = group ? (BYTE*)LockResource(LoadResource(module, group)) : NULL;
  if (!directory) return;
  const int sizes[] = {16, 24, 32, 48, 256};
  for (size_t i = 0; i < sizeof sizes / sizeof *sizes; ++i) {
    const int size = sizes[i];
    // Picks from the group the id of the image that fits this size best; the image itself is a
    // separate RT_ICON resource under that id.
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(id), (LPCWSTR)RT_ICON);
    BYTE* bits = image ? (BYTE*)LockResource(LoadResource(module, image)) : NULL;
    HICON icon = bits ? CreateIconFromResourceEx(bits, SizeofResource(module, image), TRUE, 0x00030000, size, size,
                                                 LR_DEFAULTCOLOR)
                      : NULL;
    ICONINFO info;
    BITMAP bitmap;
    wchar_t name[32], value[64];
    swprintf(name, 32, L"Icon%d", size);
    // Any step that failed above leaves the icon null, and the size is then printed as "none"
    // instead of being left out.
    if (icon && GetIconInfo(icon, &info) && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
      // The image as stored, before the system scales it: its own size and depth.
      const BITMAPINFOHEADER* header = (const BITMAPINFOHEADER*)bits;
      // A PNG begins with 0x89 and "P" and has no bitmap header to read a depth from, so its depth
      // is given as 32.
      const int png = bits[0] == 0x89 && bits[1] == 'P';
      swprintf(value, 64, L"%dx%d %ls%d", bitmap.bmWidth, bitmap.bmHeight, png ? L"png " : L"bits ",
               png ? 32 : header->biBitCount);
      Print(name, value);
    } else {
      Print(name, L"none");
    }
  }
}

// The manifest as the loader takes it: the activation context made from resource 1.
static void PrintManifest(const wchar_t* path) {
  ACTCTXW request;
  ZeroMemory(&request, sizeof request);
  request.cbSize = sizeof request;
  // Without this flag the system ignores lpResourceName.
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = path;
  request.lpResourceName = MAKEINTRESOURCEW(1);
  HANDLE context = CreateActCtxW(&request);
  // A manifest that is missing or malformed ends here, with no settings to ask for.
  if (context == INVALID_HANDLE_VALUE) {
    Print(L"Manifest", L"refused");
    return;
  }
  Print(L"Manifest", L"taken");
  // A setting is found only by its name together with the namespace it was introduced in.
  const struct {
    const wchar_t* Namespace;
    const wchar_t* Name;
  } settings[] = {{L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"},
                  {L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"},
                  {L"http://schemas.microsoft.com/SMI/2019/WindowsSettings", L"activeCodePage"}};
  for (size_t i = 0; i < sizeof settings / sizeof *settings; ++i) {
    wchar_t value[256] = L"";
    SIZE_T written = 0;
    if (QueryActCtxSettingsW(0, context, settings[i].Namespace, settings[i].Name, value, 256, &written))
      Print(settings[i].Name, value);
  }
  TCompatibility compatibility;
  SIZE_T written = 0;
  if (QueryActCtxW(0, context, NULL, CompatibilityInformationInActivationContext, &compatibility, sizeof compatibility,
                   &written)) {
    // ElementCount comes from the manifest, so the loop is also held to the array's size.
    for (DWORD i = 0; i < compatibility.ElementCount && i < 16; ++i) {
      if (compatibility.Elements[i].Type != 1) continue;
      wchar_t guid[64];
      StringFromGUID2(&compatibility.Elements[i].Id, guid, 64);
      Print(L"SupportedOS", guid);
    }
  }
  ReleaseActCtx(context);
}

// Wrong usage returns 2. A fact that cannot be read does not change the exit code; it shows only
// in the lines printed.
int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  PrintVersion(argv[1]);
  PrintIcons(argv[1]);
  PrintManifest(argv[1]);
  return 0;
}
