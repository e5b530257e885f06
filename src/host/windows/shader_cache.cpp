// The cache the POSIX host guards is Mesa's, in files it maps into memory;
// on Windows the GL driver is the graphics vendor's, whose cache is its own
// affair, so nothing is turned off.
#include "host/posix/shader_cache.h"

namespace host {

std::string ShaderCacheFolder() { return {}; }

std::string TurnOffShaderCacheWithoutRoom(std::uint64_t) { return {}; }

}  // namespace host
