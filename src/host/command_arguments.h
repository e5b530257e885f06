// The program's command-line arguments, in UTF-8, without the program's
// own name: what main's argv holds on POSIX, and what Windows keeps in
// UTF-16 (its argv is in the ANSI code page, which loses what it lacks).
#pragma once

#include <string>
#include <vector>

namespace host {

std::vector<std::string> CommandArguments(int argc, char** argv);

}  // namespace host
