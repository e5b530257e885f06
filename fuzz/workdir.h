// A private working folder for one fuzzing process: the loaders read fixed
// relative paths, so each process gets its own folder to write them in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Creates a fresh folder under $TMPDIR (or the system's temporary folder)
// with a "data" subfolder, and makes it the working directory. Removed again
// when the process exits.
void EnterPrivateWorkDir();

// Replaces the file at `relativePath` with exactly these bytes.
void WriteFile(const std::string& relativePath, const std::uint8_t* data,
               std::size_t size);

}  // namespace fuzzing
