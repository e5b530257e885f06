/*
 * Runs the loaders in turn and prints what they found, one line at a time. Results that the
 * loaders leave in globals are read only after the loading calls have returned. A failure travels
 * as an exception up to CheckWorld, which turns it into one line and status 1; lines already
 * written to the output stay there.
 */
#include "app/world_check.h"

#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "base/values.h"
#include "host/box_line.h"
#include "host/files.h"
#include "host/host.h"
#include "world/materials.h"
#include "world/start.h"
#include "world/textures.h"
#include "world/world.h"

namespace app {
namespace {

// The pixels are dropped on return; decoding serves to get the size and to let a bad picture throw
// before its line is written.
void CheckPicture(const char* path, std::ostream& out) {
  OGLUtils::PixelArray pixels;
  std::int32_t height = 0, width = 0;
  OGLUtils::LoadTextureImage(path, pixels, height, width);
  out << host::ResolvePath(path) << ": " << width << " x " << height << '\n';
}

void CheckAll(std::ostream& out) {
  OGLUtils::LoadWorld();
  const int count = OGLUtils::TriangleCount;
  out << host::ResolvePath(OGLUtils::kWorldPath) << ": " << count
      << (count == 1 ? " triangle" : " triangles");
  if (!OGLUtils::NoHeaderReason.empty()) out << " (" << OGLUtils::NoHeaderReason << ")";
  out << '\n';
  CheckPicture(OGLUtils::kWorldImagePath, out);
  CheckPicture(OGLUtils::kTitleImagePath, out);
  // A world's own looks, when it has them.
  world_materials::LoadMaterials();
  const world_materials::Materials& m = world_materials::Loaded;
  if (m.present)
    out << host::ResolvePath(world_materials::kMaterialsPath) << ": " << m.pictures.size()
        << (m.pictures.size() == 1 ? " picture, " : " pictures, ") << m.runs.size()
        << (m.runs.size() == 1 ? " run" : " runs") << '\n';
  for (const world_materials::Picture& p : m.pictures)
    out << p.path << ": " << p.width << " x " << p.height << '\n';
  const world_start::Start& start = world_start::Loaded;
  if (start.present)
    out << host::ResolvePath(world_start::kStartPath) << ": at " << start.x << " " << start.z
        << ", facing " << start.facing << '\n';
}

}  // namespace

int CheckWorld(std::ostream& out, std::ostream& err) {
  // The same errors, in the same words, as the box a start-up would show.
  auto report = [&err](const base::RuntimeError& e) {
    err << host::BoxLine(host::ProductName(), e.BoxText()) << '\n';
    return 1;
  };
  // RuntimeError and bad_alloc both derive from std::exception, so the general handler must come
  // last. Placed first, it would report every failure as an internal error and lose the error's
  // own number, file and line.
  try {
    CheckAll(out);
  } catch (const base::RuntimeError& e) {
    return report(e);
  } catch (const std::bad_alloc&) {
    return report(base::RuntimeError(base::ErrorKind::OutOfMemory));
  } catch (const std::exception& e) {
    return report(base::RuntimeError(base::ErrorKind::InternalError, e.what()));
  }
  // Buffered text may fail to be written only now, on a full disk for example. Flushing before the
  // test lets that failure show in the stream's state and so in the status.
  out.flush();
  return out ? 0 : 1;
}

}  // namespace app
