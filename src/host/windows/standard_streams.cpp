// Standard streams on Windows. The program is a windowed one (no console
// window of its own opens beside the game), so started from a terminal it
// has no standard output at all unless it joins that terminal's console;
// streams a launcher redirected (to a file or a pipe) are kept as given.
#include "host/posix/standard_streams.h"

#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace host {
namespace {

bool Usable(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void OpenStandardStreams() {
  struct Stream {
    DWORD which;
    FILE* file;
    const char* mode;
    const char* console;
  };
  const Stream streams[] = {{STD_INPUT_HANDLE, stdin, "r", "CONIN$"},
                            {STD_OUTPUT_HANDLE, stdout, "w", "CONOUT$"},
                            {STD_ERROR_HANDLE, stderr, "w", "CONOUT$"}};
  bool missing = false;
  for (const Stream& s : streams) missing = missing || !Usable(s.which);
  if (!missing) return;
  const bool console = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  for (const Stream& s : streams) {
    if (Usable(s.which)) continue;
    // Without a console to join, what is written goes nowhere, as to
    // /dev/null, and the program neither fails nor waits for it.
    FILE* f = console ? std::freopen(s.console, s.mode, s.file) : nullptr;
    if (f == nullptr) f = std::freopen("NUL", s.mode, s.file);
    if (f != nullptr) {
      std::setvbuf(f, nullptr, s.file == stdout ? _IOLBF : _IONBF, 0);
      SetStdHandle(s.which, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f))));
    }
  }
}

}  // namespace host
