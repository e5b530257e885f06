// A line for whoever reads the program's standard error, written on a best
// effort basis: the line is a courtesy beside a message box, so no reader,
// a reader that has gone, or one that does not keep up may neither end the
// program (SIGPIPE) nor hold it up.
#pragma once

#include <string_view>

namespace host {

// How long a line may wait, in all, for a reader that has fallen behind.
inline constexpr int kEchoPatienceMs = 100;

// Writes `line` and a line break to `fd`. Whatever cannot be written at
// once, or within `patienceMs` in all, is dropped; a reader that has gone
// is no error and raises no signal. True when the whole line went out.
bool EchoLine(int fd, std::string_view line, int patienceMs = kEchoPatienceMs);

// EchoLine to standard error.
bool EchoToStandardError(std::string_view line);

}  // namespace host
