#include "host/font/font_prefetch.h"

#include <cstdint>
#include <string>

#include "base/values.h"
#include "host/font/glyph_shape.h"
#include "host/posix/helper_thread.h"
#include "host/posix/memory_guard.h"

namespace host::font {
namespace {

// fontconfig's parser, FreeType and the tessellator: ample.
constexpr std::size_t kStackBytes = 1u << 20;

// Joined as the process exits, should nobody have waited; the caches it
// fills are never destroyed, so it may finish its work first.
host::HelperThread& Current() {
  static host::HelperThread worker;
  return worker;
}

thread_local bool onWorker = false;

// Why the prefetch faulted, if it did: fontconfig is then left as the fault
// left it, and the program must not call it again.
std::string fault;

void Prepare(const host::FontRequest& font, const std::string& codes, float deviation,
             float extrusion) {
  onWorker = true;
  auto work = [&] {
    try {
      const Face& face = FaceFor(font);
      host::GLYPHMETRICSFLOAT records[255];
      OutlineMetrics(font, 0, 255, records);
      if (!ValidSize(deviation) || !ValidSize(extrusion)) return;
      const double tolerance = ToleranceEm(face, deviation);
      for (const char c : codes) {
        const auto code = static_cast<std::uint8_t>(c);
        if (code != 255) SolidFor(ShapeFor(face, code, tolerance), extrusion);
      }
    } catch (...) {
      // Nothing half made stays (each cache entry is stored whole, once
      // made); the program's own call meets the failure again and says it.
    }
  };
  std::string why;
  if (!CallWithinMemory("finding and shaping the font", work, &why)) fault = why;
}

}  // namespace

void PrefetchFont(const host::FontRequest& font, const std::string& codes, float deviation,
                  float extrusion) {
#ifdef __EMSCRIPTEN__
  // The page's build has no threads; its face comes with the page.
  (void)font, (void)codes, (void)deviation, (void)extrusion;
#else
  AwaitFontPrefetch();
  // Without a thread to be had, the calls make it all when they come, as
  // ever.
  Current().Start([font, codes, deviation, extrusion] { Prepare(font, codes, deviation, extrusion); },
                  kStackBytes);
#endif
}

void AwaitFontPrefetch() {
  if (onWorker) return;
  Current().Join();
  if (!fault.empty()) base::Raise(base::ErrorKind::OutOfMemory, fault);
}

}  // namespace host::font
