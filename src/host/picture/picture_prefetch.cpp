/*
 * Decodes pictures on one process-wide helper thread into a shared list, from which each is handed
 * out by path. No lock guards the list: taking and dropping join the helper before touching it,
 * and a new start drops first.
 */
#include "host/picture/picture_prefetch.h"

#include <utility>

#include "host/posix/helper_thread.h"

namespace host::picture {
namespace {

struct Prefetched {
  std::string path;
  Picture picture;
};

// Touched by the helper only between its start and its join.
std::vector<Prefetched> made;

// Joined as the process exits, should nobody have waited.
host::HelperThread& Helper() {
  // Built on first use, after `made`, so at exit it is destroyed, and so joined, before `made`
  // goes.
  static host::HelperThread helper;
  return helper;
}

void Decode(const std::vector<std::string>& paths, std::uint64_t mostPixels) {
  std::uint64_t left = mostPixels;
  for (const std::string& path : paths) {
    try {
      std::optional<Picture> p = DecodeBmpWithin(path, left);
      if (!p) return;
      // From 1000000 pixels, a 640 by 480 picture leaves 692800 for the rest.
      left -= static_cast<std::uint64_t>(p->width) * static_cast<std::uint64_t>(p->height);
      made.push_back({path, std::move(*p)});
    } catch (...) {
      // An exception leaving the thread's body would end the program; pictures already made stay.
      return;
    }
  }
}

}  // namespace

void PrefetchPictures(std::vector<std::string> paths, std::uint64_t mostPixels) {
  DropPrefetchedPictures();
#ifdef __EMSCRIPTEN__
  (void)paths, (void)mostPixels;
#else
  Helper().Start([paths = std::move(paths), mostPixels] { Decode(paths, mostPixels); });
#endif
}

std::optional<Picture> TakePrefetchedPicture(const std::string& path) {
  Helper().Join();
  for (auto it = made.begin(); it != made.end(); ++it)
    if (it->path == path) {
      Picture p = std::move(it->picture);
      made.erase(it);
      return p;
    }
  return std::nullopt;
}

void DropPrefetchedPictures() {
  Helper().Join();
  made.clear();
}

}  // namespace host::picture
