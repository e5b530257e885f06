// The working folder on Windows, named in UTF-8 whatever the ANSI code page.
#include "host/posix/working_folder.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "host/windows/wide_text.h"

namespace host {

bool EnterFolder(const std::string& path, std::string& why) {
  if (SetCurrentDirectoryW(windows::Widened(path).c_str())) return true;
  why = windows::SystemMessage(GetLastError());
  return false;
}

}  // namespace host
