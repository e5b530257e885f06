/* A Windows program for the wine tier: prints "modes N" (how many modes the
   display lists), then the display's current mode, "WIDTHxHEIGHTxBITS@HERTZ",
   once at start and again each time it changes. Its hidden window keeps a
   wine virtual desktop up as long as it runs, which is the number of seconds
   its argument gives. */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static void current(char* out, size_t size) {
  DEVMODEW m;
  ZeroMemory(&m, sizeof m);
  m.dmSize = sizeof m;
  if (!EnumDisplaySettingsW(NULL, ENUM_CURRENT_SETTINGS, &m)) {
    snprintf(out, size, "unknown");
    return;
  }
  snprintf(out, size, "%lux%lux%lu@%lu", m.dmPelsWidth, m.dmPelsHeight, m.dmBitsPerPel,
           m.dmDisplayFrequency);
}

int main(int argc, char** argv) {
  const DWORD seconds = argc > 1 ? (DWORD)atoi(argv[1]) : 60;
  DEVMODEW m;
  DWORD count = 0;
  ZeroMemory(&m, sizeof m);
  m.dmSize = sizeof m;
  while (EnumDisplaySettingsW(NULL, count, &m)) ++count;
  printf("modes %lu\n", count);
  fflush(stdout);
  CreateWindowExW(0, L"STATIC", L"display watch", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
  char last[64] = "", now[64];
  const DWORD end = GetTickCount() + seconds * 1000;
  while (GetTickCount() < end) {
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    current(now, sizeof now);
    if (strcmp(now, last) != 0) {
      printf("%s\n", now);
      fflush(stdout);
      strcpy(last, now);
    }
    Sleep(5);
  }
  return 0;
}
