// The program: the command line, then the SDL host under the walk-through's
// own start-up.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/Main.h"
#include "app/command_line.h"
#include "app/world_check.h"
#include "host/command_arguments.h"
#include "host/host.h"
#include "host/posix/standard_streams.h"
#include "host/sdl/sdl_host.h"

namespace {

// A status that also says whether what was printed reached its reader
// (a full disk or a closed pipe is a failure, not a silent success).
int Printed(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("quorvale: cannot write to standard output\n", stderr);
    return 1;
  }
  return status;
}

int Play(host::sdl::SdlHost& sdlHost) {
  std::string why;
  if (!sdlHost.Start(&why)) {
    std::fprintf(stderr, "Quorvale: cannot open a display: %s\n", why.c_str());
    return 1;
  }
  try {
    OGLUtils::Main();
  } catch (const std::exception& e) {
    // Main reports the game's own errors; this is the last word on anything
    // else, so the display still goes back to its mode.
    std::fprintf(stderr, "Quorvale: %s\n", e.what());
    sdlHost.End(1);
  }
  return 1;  // Main ends the process itself
}

// The SDL host decodes pictures without a display as long as it is not
// started, so the check reads them exactly as the game does.
int Check() { return Printed(app::CheckWorld(std::cout, std::cerr)); }

}  // namespace

int main(int argc, char** argv) {
  host::OpenStandardStreams();
  const app::CommandLine line = app::ParseCommandLine(host::CommandArguments(argc, argv));
  switch (line.action) {
    case app::Action::Help:
      std::fputs(app::UsageText().c_str(), stdout);
      return Printed(0);
    case app::Action::Version:
      std::puts(app::VersionText().c_str());
      return Printed(0);
    case app::Action::UsageError:
      std::fprintf(stderr, "quorvale: %s\n\n%s", line.error.c_str(), app::UsageText().c_str());
      return app::kUsageStatus;
    case app::Action::Play:
    case app::Action::Check:
      break;
  }
  // Not started yet, the host touches no display: the folder is entered,
  // and a check done, without one.
  host::sdl::SdlHost sdlHost;
  host::Install(&sdlHost);
  std::string message;
  if (!app::EnterChosenFolder(line, std::getenv("QUORVALE_DEFAULT_FOLDER"), message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  return line.action == app::Action::Check ? Check() : Play(sdlHost);
}
