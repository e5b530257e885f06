// Mesa keeps compiled shaders in a cache under the user's cache folder,
// in files it maps into memory. On a full file system a page of such a
// file cannot be backed when it is first written, and the process dies of
// SIGBUS inside the driver. So before GL is loaded the cache is turned off
// for this process alone when its folder cannot hold it; the user's
// environment and every other program keep theirs.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Less free room than this on the cache's file system turns it off: the
// cache's index alone takes over a megabyte, and a few shaders more.
inline constexpr std::uint64_t kShaderCacheRoomBytes = 64ull << 20;

// Where Mesa would keep its cache, from the variables it reads; empty when
// it keeps none (turned off already).
std::string ShaderCacheFolder();

// Turns the cache off (MESA_SHADER_CACHE_DISABLE, and the older
// MESA_GLSL_CACHE_DISABLE) when the nearest existing folder of
// ShaderCacheFolder() cannot be written or has less than `room` bytes
// free. Returns the line saying so, or nothing when the cache was left
// alone. Called while no other thread runs.
std::string TurnOffShaderCacheWithoutRoom(std::uint64_t room = kShaderCacheRoomBytes);

}  // namespace host
