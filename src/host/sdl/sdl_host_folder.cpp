// The working folder: the system's, as SDL has nothing of its own for it.
#include "host/posix/working_folder.h"
#include "host/sdl/sdl_host.h"

namespace host::sdl {

bool SdlHost::ChDir(const std::string& path, std::string& why) {
  return host::EnterFolder(path, why);
}

}  // namespace host::sdl
