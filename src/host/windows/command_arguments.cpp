/*
 * Returns the arguments as UTF-8 from the wide command line, without the program name; argv serves
 * only when the split fails.
 */
#include "host/command_arguments.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>

#include "host/windows/wide_text.h"

namespace host {

std::vector<std::string> CommandArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    if (argc <= 1 || argv == nullptr) return {};
    return std::vector<std::string>(argv + 1, argv + argc);
  }
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(windows::Narrowed(wide[i]));
  // One call frees the array and its strings, already copied by now.
  LocalFree(wide);
  return args;
}

}  // namespace host
