// End requests on Windows: Ctrl+C and Ctrl+Break in the console the program
// was started from, that console's closing, and the end of the session
// (logoff, shutdown). Each is honoured as a POSIX build honours SIGINT and
// SIGTERM: the flag is raised, an open message box is closed, and the
// program restores the display and ends at the next moment it can.
#include "host/posix/end_signals.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>
#include <csignal>

#include "host/windows/end_event.h"

namespace host {
namespace {

std::atomic<int> requested{0};
std::atomic<DWORD> mainThread{0};
std::atomic<int> boxesUp{0};
HANDLE endEvent = nullptr;

// How long a console's closing or the session's end waits for the program
// to end itself before returning, after which Windows ends it anyway.
constexpr DWORD kGraceMs = 4500;

BOOL CALLBACK CloseIfDialog(HWND window, LPARAM) {
  wchar_t kind[16] = {};
  // "#32770" is the class of every dialog, the message box's too.
  if (GetClassNameW(window, kind, 16) > 0 && lstrcmpW(kind, L"#32770") == 0)
    PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

void Request(int sig) {
  int none = 0;
  requested.compare_exchange_strong(none, sig);
  if (endEvent != nullptr) SetEvent(endEvent);
  EndBoxChildren();
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      Request(SIGINT);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // Returning would end the process at once; meanwhile the program
      // restores the display and ends, which ends this thread too.
      Request(SIGTERM);
      Sleep(kGraceMs);
      return TRUE;
    default:
      return FALSE;
  }
}

// A program with windows hears of the session's end by a message to its
// top-level windows, not from the console: a hidden window of its own,
// on a thread of its own, takes it whatever the game's windows are doing.
LRESULT CALLBACK SessionWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION) {
    if (w != 0) {
      Request(SIGTERM);
      Sleep(kGraceMs);
    }
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

DWORD WINAPI WatchSession(void*) {
  WNDCLASSW kind{};
  kind.lpfnWndProc = SessionWindowProc;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.lpszClassName = L"QuorvaleSessionWatch";
  if (RegisterClassW(&kind) == 0) return 0;
  if (CreateWindowExW(0, kind.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                      kind.hInstance, nullptr) == nullptr)
    return 0;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

}  // namespace

void CatchEndSignals() {
  if (endEvent != nullptr) return;
  endEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  mainThread = GetCurrentThreadId();
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  if (HANDLE t = CreateThread(nullptr, 64 * 1024, WatchSession, nullptr, 0, nullptr))
    CloseHandle(t);
}

int EndRequested() { return requested.load(); }

// Nothing waits on a descriptor here: a box is closed by a message.
int WakeFd() { return -1; }

void ForgetEndRequest() {
  requested = 0;
  if (endEvent != nullptr) ResetEvent(endEvent);
}

// SDL shows its boxes in this process, as dialogs of the thread that asked:
// no process of its own, and no descriptors to run short of.
BoxChildren::BoxChildren(int) { ++boxesUp; }

BoxChildren::~BoxChildren() { --boxesUp; }

void EndBoxChildren() {
  if (requested.load() == 0 || boxesUp.load() == 0 || mainThread.load() == 0) return;
  EnumThreadWindows(mainThread.load(), CloseIfDialog, 0);
}

namespace windows {
void* EndEvent() { return endEvent; }
}  // namespace windows

}  // namespace host
