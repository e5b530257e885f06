// The process's working folder, which the data paths are read from.
#pragma once

#include <string>

namespace host {

// Makes `path` the working folder. False, with the system's reason in
// `why`, when it cannot be entered; the working folder is then unchanged.
bool EnterFolder(const std::string& path, std::string& why);

}  // namespace host
