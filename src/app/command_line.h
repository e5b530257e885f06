// What the command line asks for, read without touching the display, and
// the texts the program prints for it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Action {
  Play,        // open a window and walk the world
  Check,       // load the world and decode its pictures, then report
  Help,        // print the usage on standard output
  Version,     // print the version on standard output
  UsageError,  // print what was wrong and the usage on standard error
};

struct CommandLine {
  Action action = Action::Play;
  // The folder holding data/, when one is named.
  std::optional<std::string> folder;
  // For UsageError: what was wrong, with the offending word shortened.
  std::string error;
};

// Reads the arguments after the program's name, left to right: --help and
// --version act at once, an unknown option is an error, and "--" ends the
// options, so a folder may begin with "-".
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The folder to play or check: the one the command line names, else
// `defaultFolder` (the environment's QUORVALE_DEFAULT_FOLDER, which the
// installed launcher sets to the installed world) unless it is null or
// empty, else none: the working folder as it is.
std::optional<std::string> ChosenFolder(const CommandLine& line, const char* defaultFolder);

// Enters the chosen folder (ChosenFolder) through the host, so that data/
// is read from it; with none chosen the working folder stays. False, with
// the line to print on standard error in `message`, when it cannot be
// entered.
bool EnterChosenFolder(const CommandLine& line, const char* defaultFolder, std::string& message);

// "Quorvale 1.2.3".
std::string VersionText();

// What the program is, its controls and its options; ends with a newline.
std::string UsageText();

// The status a usage error ends the program with.
inline constexpr int kUsageStatus = 2;

// `text` as it may appear in a message: at most `limit` bytes (an ellipsis
// marks a cut, never inside a UTF-8 sequence) and control characters shown
// as "?", so a word from outside cannot flood or garble a terminal.
std::string Quoted(const std::string& text, std::size_t limit = 60);

}  // namespace app
