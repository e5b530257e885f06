/*
 * Runs one measurement in a fresh process and hands its number back over a pipe. SpawnChild starts
 * this executable again with a mode and a folder, RunChild enters that folder in the new process,
 * and Child sets up the scene and ends through Report. The number travels on stdout, while traces
 * and errors go to stderr, which the child shares with its parent. Start-up modes print a raw
 * clock reading, so the caller subtracts started from printed.
 */
#include "children.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Main.h"
#include "bare_gl.h"
#include "clock.h"
#include "host/sdl/sdl_host.h"
#include "probe_host.h"
#include "startup_marks.h"

extern char** environ;

namespace bench {
namespace {

constexpr int kWalkPasses = 400;
constexpr std::int16_t kUpArrow = 38;

// Prints the number and ends at once: nothing of the game's teardown may
// run into the measurement, and Main never returns anyway.
[[noreturn]] void Report(double number) {
  std::printf("%.9f\n", number);
  // _exit does not flush stdio, so without this the number would be lost in the buffer of the
  // pipe.
  std::fflush(stdout);
  _exit(0);
}

[[noreturn]] void RunMain(ProbeHost& probe) {
  // The probe must be installed before Main, which then runs on it until a swap callback ends the
  // process.
  host::Install(&probe);
  OGLUtils::Main();
}

int Child(const std::string& mode) {
  if (mode == "startup" || mode == "startup-explain") {
    // The explaining run prints the platform calls of the start-up on
    // stderr, in ms from the start of main.
    static std::vector<std::pair<std::string, double>> trace;
    static double start = NowSeconds();
    if (mode == "startup-explain") sdlMarks = &trace;
    host::sdl::SdlHost sdl;
    std::string why;
    if (!sdl.Start(&why)) throw std::runtime_error("no display: " + why);
    sdl.SetSwapPacing(false);
    trace.emplace_back("SDL started", NowSeconds());
    ProbeHost probe(sdl);
    if (mode == "startup-explain") probe.trace = &trace;
    // trace and start are static, so the lambda reaches them without a capture.
    probe.onSwap = [explain = mode == "startup-explain"](int) {
      // Read before the trace is printed, so that printing adds nothing to the figure.
      const double now = NowSeconds();
      if (explain)
        for (const auto& [what, when] : trace)
          std::fprintf(stderr, "  %8.2f  %s\n", (when - start) * 1e3, what.c_str());
      Report(now);
    };
    RunMain(probe);
  }
  if (mode == "startup-floor" || mode == "startup-clear" || mode == "startup-clear-explain") {
    static std::vector<std::pair<std::string, double>> trace;
    const double start = NowSeconds();
    if (mode == "startup-clear-explain") sdlMarks = &trace;
    InitVideo();
    BareWindow w;
    // The image size is read inside the timed stretch, so the floor pays for that file access too.
    if (mode == "startup-floor")
      w.DrawAndSwap(ShippedImageSize());
    else
      w.ClearAndSwap();
    const double now = NowSeconds();
    trace.emplace_back("cleared and swapped", now);
    if (mode == "startup-clear-explain")
      for (const auto& [what, when] : trace)
        std::fprintf(stderr, "  %8.2f  %s\n", (when - start) * 1e3, what.c_str());
    Report(now);
  }
  if (mode == "rss" || mode == "rss-explain") {
    host::sdl::SdlHost sdl;
    std::string why;
    if (!sdl.Start(&why)) throw std::runtime_error("no display: " + why);
    sdl.SetSwapPacing(false);
    ProbeHost probe(sdl);
    // Walk: the up arrow held, the pointer right of the zero point so the
    // view keeps turning, through the window's own handlers.
    probe.afterDoEvents = [](host::FormEvents* events) {
      if (events == nullptr) return;
      events->Form_KeyDown(kUpArrow, 0);
      events->Form_MouseMove(0, 0, 330.0f, 200.0f);
    };
    static std::vector<std::pair<std::string, double>> trace;
    const bool explain = mode == "rss-explain";
    if (explain) {
      probe.trace = &trace;
      probe.traceMemory = true;
    }
    // Capturing probe by reference holds because Main never returns and this frame stays alive.
    probe.onSwap = [explain, &probe](int swaps) {
      if (swaps == 1 && explain) {
        for (const auto& entry : trace) std::fprintf(stderr, "  %s\n", entry.first.c_str());
        // Detached after the first swap, so the trace does not grow during the walk and add to the
        // peak.
        probe.trace = nullptr;
      }
      if (swaps >= kWalkPasses) Report(PeakRssKiB());
    };
    RunMain(probe);
  }
  if (mode == "rss-floor" || mode == "rss-clear") {
    InitVideo();
    BareWindow w;
    const TextureSize size = mode == "rss-floor" ? ShippedImageSize() : TextureSize{};
    // As many frames as the walk has passes, so both peaks cover the same count.
    for (int i = 0; i < kWalkPasses; ++i) {
      if (mode == "rss-floor")
        w.DrawAndSwap(size);
      else
        w.ClearAndSwap();
    }
    Report(PeakRssKiB());
  }
  // Reached only when no mode matched, as each branch above ends in Report or throws.
  std::fprintf(stderr, "quorvale-bench: unknown child mode %s\n", mode.c_str());
  return 2;
}

}  // namespace

int RunChild(const std::string& mode, const std::string& folder) {
  // A child that hangs (a display gone away, say) is killed rather than
  // holding the whole run; its parent then reports the figure as missing.
  alarm(120);
  try {
    // Comes before Child because the data files are found relative to the working folder.
    if (chdir(folder.c_str()) != 0) throw std::runtime_error("cannot enter " + folder);
    return Child(mode);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvale-bench child %s: %s\n", mode.c_str(), e.what());
    return 1;
  }
}

ChildResult SpawnChild(const std::string& mode, const std::string& folder) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child: the write end becomes stdout first, then both
  // original descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);

  // This path names the running executable whatever the working folder is, which matters because
  // the parent changes folder between figures.
  std::string self = "/proc/self/exe";
  std::vector<std::string> args = {"quorvale-bench", "--child", mode, folder};
  std::vector<char*> argv;
  // The pointers refer into the strings of args, which must stay unchanged until the spawn.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  ChildResult r;
  pid_t pid = 0;
  r.started = NowSeconds();
  const int err = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held its own write end, the read loop below would never see end of file.
  close(out[1]);
  if (err != 0) {
    close(out[0]);
    throw std::runtime_error(std::string("spawn: ") + std::strerror(err));
  }
  std::string text;
  char buf[256];
  // Reads to end of file before waiting, so a child cannot block on a full pipe while the parent
  // waits for it.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by its alarm has not exited normally, so it counts as failed even if it printed
  // something.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
    throw std::runtime_error("child " + mode + " failed");
  r.printed = std::stod(text);
  return r;
}

double PeakRssKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  throw std::runtime_error("no VmHWM in /proc/self/status");
}

}  // namespace bench
