/*
 * Resolves a registry font entry or a shipped file's name to a UTF-8 path, handed out only after
 * the disk shows a file there. Both lookups work in wide strings and convert to and from UTF-8 at
 * the edges. An entry or file that isn't found gives nullopt, so the caller can try its next
 * choice.
 */
#include "host/font/windows/installed_fonts.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "host/windows/wide_text.h"

namespace host::font {
namespace {

constexpr const wchar_t* kFontList = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

bool IsFile(const std::wstring& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring FontsFolder() {
  wchar_t windir[MAX_PATH] = {};
  const UINT n = GetWindowsDirectoryW(windir, MAX_PATH);
  return std::wstring(windir, n < MAX_PATH ? n : 0) + L"\\Fonts\\";
}

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // A path that doesn't fit is cut short and n equals the buffer size, so only a smaller n is a
    // whole path; otherwise 260 characters become 520 and so on.
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

std::optional<std::string> InstalledFontFile(const std::string& entry) {
  const std::wstring name = host::windows::Widened(entry);
  // The user's own fonts (full paths) first, then the machine's (bare file
  // names, in the fonts folder).
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    wchar_t value[MAX_PATH] = {};
    // Set afresh for each root, because the call overwrites it with the size it found.
    DWORD bytes = sizeof value - sizeof(wchar_t);
    if (RegGetValueW(root, kFontList, name.c_str(), RRF_RT_REG_SZ, nullptr, value, &bytes) !=
        ERROR_SUCCESS)
      continue;
    std::wstring file(value);
    if (file.find_first_of(L"\\/:") == std::wstring::npos) file = FontsFolder() + file;
    // An entry whose file is gone falls through to the next root.
    if (IsFile(file)) return host::windows::Narrowed(file);
  }
  return std::nullopt;
}

std::optional<std::string> ShippedFontFile(const std::string& name) {
  const std::wstring file = ProgramFolder() + L"fonts\\" + host::windows::Widened(name);
  if (!IsFile(file)) return std::nullopt;
  return host::windows::Narrowed(file);
}

}  // namespace host::font
