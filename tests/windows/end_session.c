/* A Windows program for the wine tier: tells every top-level window that
   the session ends (WM_QUERYENDSESSION, then WM_ENDSESSION), as Windows
   does at a logoff, and prints "session ended" once all have answered. */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <windows.h>

int main(void) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                      SMTO_ABORTIFHUNG, 10000, &answer);
  SendMessageTimeoutW(HWND_BROADCAST, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                      10000, &answer);
  printf("session ended\n");
  return 0;
}
