/*
 * Turns the argument words into one action and an optional folder, then settles which folder to
 * use and enters it. Parsing touches neither the host nor the disk. EnterChosenFolder is the step
 * with a side effect: it changes the working folder, so it has to run before data/ is read by its
 * relative path. Words from outside pass through Quoted before they go into a message.
 */
#include "app/command_line.h"

#include "host/host.h"

#ifndef QUORVALE_VERSION
#error "QUORVALE_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace app {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    // A lone "-" is too short to count as an option and is taken as a folder name, as is every
    // word after "--".
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (isOption) {
      if (arg == "--") {
        optionsEnded = true;
      } else if (arg == "--help" || arg == "-h") {
        // A fresh value drops any folder or --check read so far, and later words go unread:
        // "--help --bogus" gives the help, "--bogus --help" a usage error.
        return CommandLine{Action::Help, std::nullopt, {}};
      } else if (arg == "--version") {
        return CommandLine{Action::Version, std::nullopt, {}};
      } else if (arg == "--check") {
        // No return here, so the folder may stand before or after --check.
        result.action = Action::Check;
      } else {
        return CommandLine{Action::UsageError, std::nullopt, "unknown option " + Quoted(arg)};
      }
      continue;
    }
    if (result.folder)
      return CommandLine{Action::UsageError, std::nullopt,
                         "one folder at most, but " + Quoted(arg) + " follows " +
                             Quoted(*result.folder)};
    result.folder = arg;
  }
  return result;
}

std::optional<std::string> ChosenFolder(const CommandLine& line, const char* defaultFolder) {
  if (line.folder) return line.folder;
  if (defaultFolder != nullptr && *defaultFolder != '\0') return std::string(defaultFolder);
  return std::nullopt;
}

bool EnterChosenFolder(const CommandLine& line, const char* defaultFolder, std::string& message) {
  const std::optional<std::string> folder = ChosenFolder(line, defaultFolder);
  if (!folder) return true;
  std::string why;
  if (host::Current().ChDir(*folder, why)) return true;
  message = "quorvale: cannot enter the folder " + Quoted(*folder) + ": " + why;
  return false;
}

std::string VersionText() { return std::string(host::ProductName()) + " " + QUORVALE_VERSION; }

std::string UsageText() {
  return "Usage: quorvale [FOLDER]\n"
         "       quorvale --check [FOLDER]\n"
         "\n"
         "Quorvale is a first-person 3D walk through a world of textured triangles,\n"
         "read from FOLDER/data/. FOLDER is the working folder unless named; the\n"
         "installed launcher plays the installed world unless one is named.\n"
         "\n"
         "Controls: the arrow keys walk, the mouse looks around, B blending,\n"
         "L lighting, F texture filter, F1 window or fullscreen, Esc quits.\n"
         "\n"
         "Options:\n"
         "  --check      load the world and decode both pictures without opening\n"
         "               a window, print what was found and end (status 1 on an\n"
         "               error)\n"
         "  -h, --help   show this help and end\n"
         "  --version    show the version and end\n"
         "  --           end of options: the next word is the FOLDER\n";
}

std::string Quoted(const std::string& text, std::size_t limit) {
  std::string shown;
  std::size_t cut = text.size();
  if (cut > limit) {
    // text[cut] is the first byte left out. With limit 60 and a three-byte character at 59 to 61,
    // text[60] is a continuation byte, so cut drops to 59 and the whole character goes.
    cut = limit;
    // Back up to the start of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  for (std::size_t i = 0; i < cut; ++i) {
    // Unsigned, because a plain char may be negative from 0x80 up and would then pass for a
    // control character, spoiling UTF-8 text.
    const auto c = static_cast<unsigned char>(text[i]);
    shown += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
  }
  // The dots and quotes come on top of the limit: 60 kept bytes make up to 65.
  if (cut < text.size()) shown += "...";
  return "'" + shown + "'";
}

}  // namespace app
