/*
 * Works out where Mesa would keep compiled shaders and checks that the nearest existing folder can
 * be written and has room. If not, it sets both disabling variables in this process's own
 * environment, so it has to run before Mesa reads them. An empty result means that nothing was
 * changed.
 */
#include "host/posix/shader_cache.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace host {
namespace {

// A variable set to nothing counts as unset, so the next choice is tried.
const char* Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// Mesa reads these as true when they say so; "0" or "false" leave it on.
bool SaysTrue(const char* value) {
  if (value == nullptr) return false;
  const std::string_view v = value;
  return !(v == "0" || v == "false" || v == "FALSE" || v == "no" || v == "n" || v == "N");
}

// "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".", so repeated calls end at one of the
// two names where the caller's loop stops.
std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Rounded down: 9 MiB reads as "9216 KiB", 10 MiB as "10 MiB".
std::string Size(std::uint64_t bytes) {
  if (bytes >= (10ull << 20)) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes >> 10) + " KiB";
}

}  // namespace

std::string ShaderCacheFolder() {
  if (SaysTrue(Set("MESA_SHADER_CACHE_DISABLE")) || SaysTrue(Set("MESA_GLSL_CACHE_DISABLE")))
    return {};
  if (const char* dir = Set("MESA_SHADER_CACHE_DIR")) return dir;
  if (const char* dir = Set("MESA_GLSL_CACHE_DIR")) return dir;
  if (const char* xdg = Set("XDG_CACHE_HOME")) return std::string(xdg) + "/mesa_shader_cache";
  const char* home = Set("HOME");
  if (home == nullptr)
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  if (home == nullptr) return {};
  return std::string(home) + "/.cache/mesa_shader_cache";
}

std::string TurnOffShaderCacheWithoutRoom(std::uint64_t room) {
  const std::string folder = ShaderCacheFolder();
  if (folder.empty()) return {};
  // The folder may not exist yet: Mesa makes it, in the nearest folder
  // that does.
  std::string existing = folder;
  struct stat st{};  // read as no folder, should even the last stat fail
  while (::stat(existing.c_str(), &st) != 0 && existing != "/" && existing != ".")
    existing = Parent(existing);
  std::string why;
  struct statvfs fs;
  // Making a file in a folder takes both write and search permission. Should statvfs fail, `why`
  // stays empty and the cache stays on.
  if (!S_ISDIR(st.st_mode) || ::access(existing.c_str(), W_OK | X_OK) != 0) {
    why = existing + " cannot be written";
  } else if (::statvfs(existing.c_str(), &fs) == 0) {
    // Blocks open to unprivileged users, in units of f_frsize: 1000 of 4096 bytes make 4096000,
    // shown as "4000 KiB".
    const std::uint64_t free = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    if (free < room)
      why = existing + " has no room (" + Size(free) + " free)";
    else if (fs.f_files != 0 && fs.f_favail == 0)
      why = existing + " has no room for another file";
  }
  if (why.empty()) return {};
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  ::setenv("MESA_GLSL_CACHE_DISABLE", "true", 1);
  return "the shader cache is off for this run, as " + why +
         "; nothing else changes, only shaders are compiled anew";
}

}  // namespace host
