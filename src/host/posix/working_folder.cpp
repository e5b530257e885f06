/*
 * Changes the process-wide working directory and turns a failure's errno into readable text.
 */
#include "host/posix/working_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

bool EnterFolder(const std::string& path, std::string& why) {
  if (::chdir(path.c_str()) == 0) return true;
  why = std::strerror(errno);
  return false;
}

}  // namespace host
