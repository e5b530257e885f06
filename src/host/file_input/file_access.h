// What the file readers (text_input.cpp) ask of the system: open a data
// file for reading without waiting, read from it, close it. Each system's
// host folder has its own; the readers are the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// Opens ResolvePath(asked) for reading and returns its descriptor; `shown`
// becomes the file as found on disk, the name errors give, and `size` (when
// given) its size. The open never waits, and only a regular file is
// opened: a missing file raises File not found, one the user may not read
// Permission denied, anything else File not found saying what it is.
int OpenForReading(const std::string& asked, std::string& shown, std::uint64_t* size);

// Up to `count` bytes, fewer only at the end of the file. A request to end
// the program is honoured between reads.
std::size_t ReadFully(int fd, char* dest, std::size_t count, const std::string& shown);

void CloseFile(int fd);

}  // namespace host
