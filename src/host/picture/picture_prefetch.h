// Pictures decoded on a helper thread ahead of the calls that ask for
// them: a world's own pictures, while its triangles are read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/picture/bmp.h"

namespace host::picture {

// Decodes `paths` in order on a helper thread, each as DecodeBmp does,
// while their headers claim no more than `mostPixels` pixels in all. It
// stops at the first picture that would pass that, or that fails: the
// call that asks for it decodes it itself and says what is wrong. What an
// earlier call left is dropped first. Without a thread (none to be had, or
// a build without threads) nothing is decoded ahead.
void PrefetchPictures(std::vector<std::string> paths, std::uint64_t mostPixels);

// The picture decoded ahead for `path`, once; nothing when there is none.
// Waits for the helper first.
std::optional<Picture> TakePrefetchedPicture(const std::string& path);

// Waits for the helper and drops what nobody took: before a box, which may
// be drawn by a process forked for it, and whatever the box's answer.
void DropPrefetchedPictures();

}  // namespace host::picture
