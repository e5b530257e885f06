// Lines for standard error on Windows. No signal comes of a reader that has
// gone: the write fails, and that is all. A pipe whose reader has fallen
// behind would hold a plain write, so the pipe is written without waiting.
#include "host/posix/terminal_echo.h"

#define WIN32_LEAN_AND_MEAN
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "host/posix/monotonic_clock.h"
#include "host/windows/wide_text.h"

namespace host {
namespace {

long long NowMs() { return MonotonicClock().Now() / 1'000'000; }

// A console takes UTF-16, whatever its code page.
bool ToConsole(HANDLE h, const std::string& text) {
  DWORD mode = 0;
  if (!GetConsoleMode(h, &mode)) return false;
  const std::wstring wide = windows::Widened(text);
  DWORD n = 0;
  return WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &n, nullptr) &&
         n == wide.size();
}

}  // namespace

bool EchoLine(int fd, std::string_view line, int patienceMs) {
  if (fd < 0) return false;
  const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (h == INVALID_HANDLE_VALUE || h == nullptr) return false;
  const DWORD savedError = GetLastError();
  std::string text(line);
  text += '\n';
  const DWORD type = GetFileType(h);
  bool done = false;
  if (type == FILE_TYPE_CHAR && ToConsole(h, text)) {
    done = true;
  } else {
    DWORD wait = PIPE_WAIT, noWait = PIPE_NOWAIT;
    const bool pipe = type == FILE_TYPE_PIPE && SetNamedPipeHandleState(h, &noWait, nullptr, nullptr);
    const long long deadline = NowMs() + std::max(patienceMs, 0);
    std::size_t sent = 0;
    while (sent < text.size()) {
      DWORD n = 0;
      if (!WriteFile(h, text.data() + sent, static_cast<DWORD>(text.size() - sent), &n, nullptr))
        break;  // the reader has gone, or the file cannot take it
      sent += n;
      if (n == 0) {
        if (!pipe || NowMs() >= deadline) break;
        Sleep(1);
      }
    }
    if (pipe) SetNamedPipeHandleState(h, &wait, nullptr, nullptr);
    done = sent == text.size();
  }
  SetLastError(savedError);
  return done;
}

bool EchoToStandardError(std::string_view line) { return EchoLine(2, line); }

}  // namespace host
