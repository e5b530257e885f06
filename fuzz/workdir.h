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

// Loads the texture image the game asks for as `askedAs` and traps unless
// it either fills the pixel array for a picture of at least `minSide`
// pixels a side, or raises a run-time error that names its file.
void LoadImageOrNamedError(const char* askedAs, int minSide);

}  // namespace fuzzing
