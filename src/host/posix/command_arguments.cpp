/*
 * Returns the arguments after the program's name, or none without any.
 */
#include "host/command_arguments.h"

namespace host {

std::vector<std::string> CommandArguments(int argc, char** argv) {
  if (argc <= 1 || argv == nullptr) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace host
