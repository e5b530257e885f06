#include "world_gen.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace bench {
namespace {

// Deterministic and independent of the standard library's engines.
class Lcg {
 public:
  double Next() {  // uniform in [0, 1)
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
  }
  double In(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint64_t state_ = 0x5175'6f72'7661'6c65ULL;
};

constexpr double kDeg = 3.14159265358979323846 / 180.0;

}  // namespace

void WriteLargeWorld(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);

  // The player's start: eye at (3.5, 0.6, 6.3), facing 25 degrees, looking
  // 5.5 degrees up, with a 45 degree vertical field of view at 484 x 448.
  const double eyeX = 3.5, eyeY = 0.6, eyeZ = 6.3;
  const double bearing = 25.0, elevation = 5.5;
  const double halfV = 22.5;
  const double halfH = std::atan(std::tan(halfV * kDeg) * 484.0 / 448.0) / kDeg;

  std::fprintf(f, "// %d small triangles spread over the start view\r\n\r\n",
               kLargeWorldTriangles);
  std::fprintf(f, "NUMPOLLIES %d\r\n", kLargeWorldTriangles);
  Lcg rng;
  for (int t = 0; t < kLargeWorldTriangles; ++t) {
    const double th = (bearing + rng.In(-halfH, halfH)) * kDeg;
    const double el = (elevation + rng.In(-halfV, halfV)) * kDeg;
    const double d = rng.In(3.0, 30.0);
    const double px = eyeX - std::sin(th) * std::cos(el) * d;
    const double py = eyeY + std::sin(el) * d;
    const double pz = eyeZ - std::cos(th) * std::cos(el) * d;
    // About six pixels across at any distance, facing the eye.
    const double s = 0.011 * d;
    const double rx = std::cos(th), rz = -std::sin(th);
    const double corners[3][2] = {{-0.5, -0.4}, {0.5, -0.4}, {0.0, 0.6}};
    if (t % 64 == 0) std::fprintf(f, "\r\n// triangle %d\r\n", t);
    for (const auto& c : corners) {
      const double a = c[0] + rng.In(-0.1, 0.1), b = c[1] + rng.In(-0.1, 0.1);
      std::fprintf(f, "%.6f %.6f %.6f %.6f %.6f\r\n", px + s * a * rx,
                   py + s * b, pz + s * a * rz, rng.Next(), rng.Next());
    }
  }
  if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace bench
