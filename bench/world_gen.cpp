/*
 * Writes the benchmark's input files: a large world seen from the start view, a flat grid world,
 * and pictures with a material list for the large world. The large world is drawn from a generator
 * with a fixed start state, and the looks are computed from indexes alone. All share
 * kLargeWorldTriangles, so the runs in the material list cover exactly the triangles written.
 */
#include "world_gen.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "../tools/data_generator.h"
#include "host/picture/bmp.h"

namespace bench {
namespace {

// Deterministic and independent of the standard library's engines.
class Lcg {
 public:
  // The unsigned product wraps modulo 2^64, which the generator relies on. The shift keeps the top
  // 53 bits, as many as a double holds exactly, and dividing by 2^53 keeps the result below 1.
  double Next() {  // uniform in [0, 1)
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
  }
  double In(double lo, double hi) { return lo + (hi - lo) * Next(); }

 private:
  // Every Lcg starts from this state, so a new one repeats the same sequence; changing it changes
  // the world.
  std::uint64_t state_ = 0x5175'6f72'7661'6c65ULL;
};

constexpr double kDeg = 3.14159265358979323846 / 180.0;

}  // namespace

void WriteLargeWorld(const std::string& path) {
  // Binary mode, so the CR LF pairs are written just as given on every platform.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);

  // The player's start: eye at (3.5, 0.6, 6.3), facing 25 degrees, looking
  // 5.5 degrees up, with a 45 degree vertical field of view at 484 x 448.
  // Each triangle's centre is picked on the picture plane (inside a margin)
  // and pushed out to a depth along the view, so all of them are seen.
  const double eye[3] = {3.5, 0.6, 6.3};
  const double b = 25.0 * kDeg, e = 5.5 * kDeg;
  const double fwd[3] = {-std::sin(b) * std::cos(e), std::sin(e), -std::cos(b) * std::cos(e)};
  const double right[3] = {std::cos(b), 0.0, -std::sin(b)};
  // The cross product of right and forward, shortened because right has no y part.
  const double up[3] = {-right[2] * fwd[1], right[2] * fwd[0] - right[0] * fwd[2],
                        right[0] * fwd[1]};
  // The factor 0.95 is the margin: centres stay within 0.394 up and down and 0.425 sideways, so a
  // triangle's corners do not reach past the edge of the view.
  const double tanV = std::tan(22.5 * kDeg) * 0.95, tanH = tanV * 484.0 / 448.0;

  std::fprintf(f, "// %d small triangles spread over the start view\r\n\r\n",
               kLargeWorldTriangles);
  std::fprintf(f, "NUMPOLLIES %d\r\n", kLargeWorldTriangles);
  Lcg rng;
  // A triangle takes 15 draws, 3 for its place and 4 for each corner. One draw more or less shifts
  // all the triangles after it.
  for (int t = 0; t < kLargeWorldTriangles; ++t) {
    const double h = rng.In(-tanH, tanH), v = rng.In(-tanV, tanV);
    const double d = rng.In(3.0, 30.0);  // depth along the view
    double p[3];
    // Scaling the offsets h and v by the depth cancels the perspective division, so the centre
    // appears at (h, v) however far away it is.
    for (int k = 0; k < 3; ++k) p[k] = eye[k] + d * (fwd[k] + h * right[k] + v * up[k]);
    // About six pixels across at any depth, facing the eye.
    const double s = 0.011 * d;
    const double corners[3][2] = {{-0.5, -0.4}, {0.5, -0.4}, {0.0, 0.6}};
    if (t % 64 == 0) std::fprintf(f, "\r\n// triangle %d\r\n", t);
    for (const auto& c : corners) {
      // The shifts of up to 0.1 cannot flatten a triangle: the lower corners stay at least 0.8
      // apart and the top at least 0.8 above them, in units of s.
      const double a = c[0] + rng.In(-0.1, 0.1), w = c[1] + rng.In(-0.1, 0.1);
      double q[3];
      for (int k = 0; k < 3; ++k) q[k] = p[k] + s * (a * right[k] + w * up[k]);
      std::fprintf(f, "%.6f %.6f %.6f %.6f %.6f\r\n", q[0], q[1], q[2], rng.Next(), rng.Next());
    }
  }
  // Buffered output may fail only when it is flushed here, so the result of closing is checked
  // too.
  if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path);
}

void WriteGridWorld(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << datagen::GridWorldText(kLargeWorldTriangles);
  // A failed open also leaves the stream in a failed state, so this one test covers it.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void WriteLargeWorldLooks(const std::string& data) {
  constexpr int kPictures = 4, kSide = 256, kRuns = 48;
  for (int p = 0; p < kPictures; ++p) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kSide) * kSide * 3);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        std::uint8_t* px = &rgb[(static_cast<std::size_t>(y) * kSide + x) * 3];
        // The xor with 0, 16, 32 or 48 makes the four pictures differ; every channel stays within
        // a byte.
        px[0] = static_cast<std::uint8_t>(x ^ (p * 16));
        px[1] = static_cast<std::uint8_t>(y);
        px[2] = static_cast<std::uint8_t>((x + y) / 4);
      }
    char name[32];
    std::snprintf(name, sizeof name, "/LOOK%02d.BMP", p + 1);
    std::ofstream(data + name, std::ios::binary) << host::picture::EncodeBmp24(kSide, kSide, rgb);
  }
  std::ofstream out(data + "/materials.txt", std::ios::binary);
  out << "MATERIALS 1\nPICTURES " << kPictures << "\n";
  for (int p = 0; p < kPictures; ++p) {
    char name[32];
    std::snprintf(name, sizeof name, "LOOK%02d.BMP", p + 1);
    out << name << "\n";
  }
  out << "RUNS " << kRuns << "\n";
  // 32767 / 48 gives 682, with 31 triangles left over for the last run: it starts at 32055 and has
  // 713.
  const int each = kLargeWorldTriangles / kRuns;
  for (int r = 0; r < kRuns; ++r) {
    // Triangles are numbered from 1 in this file.
    const int first = r * each + 1;
    const int count = r + 1 == kRuns ? kLargeWorldTriangles - r * each : each;
    switch (r % 3) {
      // Picture numbers also start at 1 and go round: run 9 takes picture 4, run 12 picture 1
      // again.
      case 0: out << "PICTURE " << (r / 3) % kPictures + 1 << ' ' << first << ' ' << count << "\n"; break;
      case 1: out << "COLOUR " << (r * 37) % 256 << " 90 160 " << first << ' ' << count << "\n"; break;
      default:
        out << "CORNERS " << first << ' ' << count << "\n";
        // One line per triangle, so the number of lines must equal the count just written.
        for (int t = 0; t < count; ++t) out << "255 0 0 0 255 0 0 0 255\n";
    }
  }
}

}  // namespace bench
