// Font files as Windows lists them: the installed fonts of the machine and
// the user, and a face shipped in the program's folder. Paths in UTF-8.
#pragma once

#include <optional>
#include <string>

namespace host::font {

// The file of the installed font `entry` ("Verdana Bold (TrueType)", as the
// registry's font list names them), if it is there.
std::optional<std::string> InstalledFontFile(const std::string& entry);

// `name` in the fonts/ folder beside the program, if it is there.
std::optional<std::string> ShippedFontFile(const std::string& name);

}  // namespace host::font
