#include "host/sdl/wayland/zenity_boxes.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace host::sdl {
namespace {

// The children of this process that run zenity, from /proc.
std::vector<pid_t> ZenityChildren() {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  const long self = getpid();
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    const std::string dir = std::string("/proc/") + entry->d_name;
    std::string comm;
    std::getline(std::ifstream(dir + "/comm"), comm);
    if (comm != "zenity") continue;
    // The parent is the field after the state, which follows the command
    // in brackets (a command may hold brackets itself: the last one ends it).
    std::string stat;
    std::getline(std::ifstream(dir + "/stat"), stat);
    const auto close = stat.rfind(')');
    char state = 0;
    long parent = 0;
    if (close != std::string::npos &&
        std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) == 2 &&
        parent == self)
      found.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return found;
}

}  // namespace

void EndZenityBoxes() {
  for (pid_t child : ZenityChildren()) {
    kill(child, SIGTERM);
    bool reaped = false;
    for (int i = 0; i < 100 && !reaped; ++i) {
      reaped = waitpid(child, nullptr, WNOHANG) == child;
      if (!reaped) {
        const timespec tick{0, 10'000'000};
        nanosleep(&tick, nullptr);
      }
    }
    // Not yet reaped, the pid is still this child's: safe to kill.
    if (!reaped) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
    }
  }
}

}  // namespace host::sdl
