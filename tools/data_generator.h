// The makers of Quorvale's data: the shipped world and its two textures, and
// fixtures for tests and benchmarks (large worlds, solid-colour pictures).
//
// Everything here is deterministic: the same bytes on every run and every
// machine. Numbers are formatted by hand (never through the C locale) and
// the pictures use only integer arithmetic and sqrt, which IEEE rounds
// exactly.
//
// Header-only, so the generator program and the tests that compare the
// committed data against it share one definition.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

using Bytes = std::vector<std::uint8_t>;

// ---- pictures -----------------------------------------------------------------

// A 24-bit bottom-up BMP (BITMAPINFOHEADER, rows padded to 4 bytes) from
// 0xRRGGBB values given top row first.
inline Bytes EncodeBmp24(int width, int height, const std::vector<std::uint32_t>& rgbTopDown) {
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
  const std::uint32_t dataBytes = rowBytes * static_cast<std::uint32_t>(height);
  Bytes out;
  out.reserve(54 + dataBytes);
  auto u16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  u32(54 + dataBytes);
  u32(0);
  u32(54);
  u32(40);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));
  u16(1);
  u16(24);
  u32(0);  // no compression
  u32(dataBytes);
  u32(2835);  // 72 dpi
  u32(2835);
  u32(0);
  u32(0);
  for (int row = height - 1; row >= 0; --row) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t c = rgbTopDown[static_cast<std::size_t>(row) * width + x];
      out.push_back(static_cast<std::uint8_t>(c));        // blue
      out.push_back(static_cast<std::uint8_t>(c >> 8));   // green
      out.push_back(static_cast<std::uint8_t>(c >> 16));  // red
    }
    for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < rowBytes; ++pad)
      out.push_back(0);
  }
  return out;
}

// A MOT file: width and height as little-endian 32-bit integers, then the
// red, green and blue bytes of every pixel, bottom row first.
inline Bytes EncodeMot(int width, int height, const std::vector<std::uint32_t>& rgbTopDown) {
  Bytes out;
  auto i32 = [&](std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
  };
  i32(width);
  i32(height);
  for (int row = height - 1; row >= 0; --row)
    for (int x = 0; x < width; ++x) {
      std::uint32_t c = rgbTopDown[static_cast<std::size_t>(row) * width + x];
      out.push_back(static_cast<std::uint8_t>(c >> 16));
      out.push_back(static_cast<std::uint8_t>(c >> 8));
      out.push_back(static_cast<std::uint8_t>(c));
    }
  return out;
}

inline std::vector<std::uint32_t> SolidPixels(int width, int height, std::uint32_t rgb) {
  return std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, rgb);
}

inline Bytes SolidBmp(int width, int height, std::uint32_t rgb) {
  return EncodeBmp24(width, height, SolidPixels(width, height, rgb));
}

inline Bytes SolidMot(int width, int height, std::uint32_t rgb) {
  return EncodeMot(width, height, SolidPixels(width, height, rgb));
}

namespace detail {

inline std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

inline std::uint32_t Rgb(int r, int g, int b) {
  auto clamp = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return clamp(r) << 16 | clamp(g) << 8 | clamp(b);
}

}  // namespace detail

// ODD.BMP: 128 x 128 courses of weathered brick in pale mortar, eight
// courses high and four bricks wide, every other course offset by half a
// brick, so that it tiles in both directions.
inline std::vector<std::uint32_t> OddPixels() {
  constexpr int kSize = 128, kCourse = 16, kBrick = 32, kMortar = 2;
  std::vector<std::uint32_t> px(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    int course = y / kCourse;
    int inCourse = y % kCourse;
    int shift = (course % 2) * (kBrick / 2);
    for (int x = 0; x < kSize; ++x) {
      int bx = (x + shift) % kSize;
      int brick = bx / kBrick;
      int inBrick = bx % kBrick;
      std::uint32_t grain = detail::Hash(static_cast<std::uint32_t>(x),
                                         static_cast<std::uint32_t>(y), 7) % 17;
      int g = static_cast<int>(grain) - 8;
      if (inCourse < kMortar || inBrick < kMortar) {
        px[y * kSize + x] = detail::Rgb(196 + g / 2, 190 + g / 2, 178 + g / 2);
        continue;
      }
      std::uint32_t tone = detail::Hash(static_cast<std::uint32_t>(brick),
                                        static_cast<std::uint32_t>(course), 3);
      int r = 150 + static_cast<int>(tone % 50);
      int gr = 62 + static_cast<int>((tone >> 8) % 30);
      int b = 44 + static_cast<int>((tone >> 16) % 24);
      // A soft shadow along each brick's lower and right edge gives depth.
      int edge = (inCourse >= kCourse - 2 ? 24 : 0) + (inBrick >= kBrick - 2 ? 16 : 0);
      px[y * kSize + x] = detail::Rgb(r + g - edge, gr + g - edge, b + g - edge);
    }
  }
  return px;
}

// LIGHTS.BMP: 128 x 128 glow, white-gold at the centre through amber to a
// deep violet rim, with a faint ring, so that a sphere map of it shimmers on
// the title's letters.
inline std::vector<std::uint32_t> LightsPixels() {
  constexpr int kSize = 128;
  std::vector<std::uint32_t> px(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double dx = (x - 63.5) / 64.0, dy = (y - 63.5) / 64.0;
      double d2 = dx * dx + dy * dy;
      double glow = 1.0 / (1.0 + 6.0 * d2);             // 1 at the centre, 1/7 at the rim
      double ringD = std::sqrt(d2) - 0.62;
      double ring = 1.0 / (1.0 + 400.0 * ringD * ringD);  // a thin bright band
      double core = glow * glow * glow;
      int r = static_cast<int>(60.0 + 195.0 * glow + 40.0 * ring + 0.5);
      int g = static_cast<int>(20.0 + 150.0 * glow * glow + 80.0 * core + 30.0 * ring + 0.5);
      int b = static_cast<int>(110.0 - 60.0 * glow + 140.0 * core + 60.0 * ring + 0.5);
      px[y * kSize + x] = detail::Rgb(r, g, b);
    }
  }
  return px;
}

inline Bytes OddBmp() { return EncodeBmp24(128, 128, OddPixels()); }
inline Bytes LightsBmp() { return EncodeBmp24(128, 128, LightsPixels()); }

// ---- worlds ---------------------------------------------------------------------

namespace detail {

// Hundredths of a unit as text with two decimals: -150 -> "-1.50".
inline std::string Centi(int v) {
  std::string s;
  if (v < 0) {
    s = "-";
    v = -v;
  }
  s += std::to_string(v / 100);
  s += '.';
  s += static_cast<char>('0' + v / 10 % 10);
  s += static_cast<char>('0' + v % 10);
  return s;
}

struct P {
  int x, y, z, u, v;  // hundredths
};

class WorldWriter {
 public:
  void Comment(const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      body_ += line.empty() ? "//\r\n" : "// " + line + "\r\n";
      start = end + 1;
    }
  }
  void Blank() { body_ += "\r\n"; }
  void Triangle(const P& a, const P& b, const P& c) {
    for (const P* p : {&a, &b, &c})
      body_ += Centi(p->x) + " " + Centi(p->y) + " " + Centi(p->z) + " " + Centi(p->u) + " " +
               Centi(p->v) + "\r\n";
    ++count_;
  }
  // Two triangles, a-b-c and a-c-d, for a flat four-cornered piece.
  void Quad(const P& a, const P& b, const P& c, const P& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
    Blank();
  }
  int Count() const { return count_; }
  const std::string& Body() const { return body_; }

 private:
  std::string body_;
  int count_ = 0;
};

// A floor or roof piece at height y over x0..x1, z0..z1.
inline void Flat(WorldWriter& w, int x0, int z0, int x1, int z1, int y) {
  w.Quad({x0, y, z0, 0, 0}, {x0, y, z1, 0, 100}, {x1, y, z1, 100, 100}, {x1, y, z0, 100, 0});
}

// An upright piece from (x0, z0) to (x1, z1), y0 up to y1.
inline void Upright(WorldWriter& w, int x0, int z0, int x1, int z1, int y0, int y1) {
  w.Quad({x0, y0, z0, 0, 0}, {x1, y0, z1, 100, 0}, {x1, y1, z1, 100, 100},
         {x0, y1, z0, 0, 100});
}

}  // namespace detail

// The shipped world: a walled courtyard around the start point (3.5, 0, 6.3)
// with four columns and three broad steps against the far wall, behind the
// spot where the floating title stands.
inline std::string WorldText() {
  using detail::Flat;
  using detail::Upright;
  detail::WorldWriter w;

  w.Comment(
      "THE FLOOR\n"
      "Twenty square tiles, 3 units a side, at height 0. Each tile is two\n"
      "triangles that share a diagonal; a blank line ends each tile, to make\n"
      "the file easier to read (blank lines are skipped anywhere).");
  for (int x = -300; x < 900; x += 300)
    for (int z = -400; z < 1100; z += 300) Flat(w, x, z, x + 300, z + 300, 0);

  w.Comment(
      "THE WALLS\n"
      "Four walls, 2.4 units high, in panels 3 units wide. The far wall is\n"
      "at z = -4 (straight ahead from the start point is towards -z), the\n"
      "near one at z = 11; the left wall at x = -3 and the right at x = 9.");
  for (int x = -300; x < 900; x += 300) Upright(w, x, -400, x + 300, -400, 0, 240);
  for (int x = -300; x < 900; x += 300) Upright(w, x + 300, 1100, x, 1100, 0, 240);
  for (int z = -400; z < 1100; z += 300) Upright(w, -300, z + 300, -300, z, 0, 240);
  for (int z = -400; z < 1100; z += 300) Upright(w, 900, z, 900, z + 300, 0, 240);

  w.Comment(
      "THE COLUMNS\n"
      "Four square columns, 0.6 units thick, from the floor to the top of\n"
      "the walls: four sides and a cap each.");
  const int columns[4][2] = {{-80, -150}, {420, -150}, {-80, 450}, {700, 450}};
  for (const auto& c : columns) {
    int x0 = c[0] - 30, x1 = c[0] + 30, z0 = c[1] - 30, z1 = c[1] + 30;
    Upright(w, x0, z1, x1, z1, 0, 240);  // the side facing +z
    Upright(w, x1, z1, x1, z0, 0, 240);  // +x
    Upright(w, x1, z0, x0, z0, 0, 240);  // -z
    Upright(w, x0, z0, x0, z1, 0, 240);  // -x
    Flat(w, x0, z0, x1, z1, 240);
  }

  w.Comment(
      "THE STEPS\n"
      "Three broad steps against the far wall, each 0.2 units higher and\n"
      "0.6 units shallower than the one below it: a top, a front and two\n"
      "ends each (their backs would face the wall and are left out).");
  for (int step = 0; step < 3; ++step) {
    int x0 = -30, x1 = 370;
    int y = 20 * (step + 1);
    int front = -220 - 60 * step;
    Flat(w, x0, -400, x1, front, y);
    Upright(w, x0, front, x1, front, 0, y);
    Upright(w, x0, -400, x0, front, 0, y);
    Upright(w, x1, front, x1, -400, 0, y);
  }

  std::string head;
  head +=
      "// QUORVALE WORLD FILE\r\n"
      "//\r\n"
      "// This file describes the whole world as a list of triangles. It is\r\n"
      "// read once, when the program starts.\r\n"
      "//\r\n"
      "// How the file is read:\r\n"
      "// - A line whose very first character is \"/\" is a comment, like this\r\n"
      "//   one. Only the first column counts: a line that starts with a space\r\n"
      "//   and then \"/\" is not a comment.\r\n"
      "// - A line that is empty or holds only spaces is skipped. (A tab is\r\n"
      "//   not a space: a line of tabs is not blank.)\r\n"
      "// - Comment and blank lines may stand anywhere, even between the three\r\n"
      "//   lines of one triangle.\r\n"
      "// - The first other line is the header: the word NUMPOLLIES, exactly\r\n"
      "//   so, in capitals, then one space, then the number of triangles\r\n"
      "//   (0 to 32767). If the header starts with anything else, the world\r\n"
      "//   is empty and the rest of the file is ignored.\r\n"
      "// - Then come three lines for each triangle, one per corner. Each\r\n"
      "//   corner line holds five numbers separated by spaces:\r\n"
      "//       x  y  z  u  v\r\n"
      "//   x, y and z place the corner in the world; u and v are its\r\n"
      "//   texture coordinates. Numbers use a point for decimals (1.25),\r\n"
      "//   may carry a sign and an exponent (2.5E-1), and anything after the\r\n"
      "//   fifth number on a line is ignored.\r\n"
      "// - Lines after the last triangle are never read.\r\n"
      "//\r\n"
      "// The axes: y points up and the floor is at y = 0. You start at\r\n"
      "// x = 3.5, z = 6.3, looking towards -z and a little to the left\r\n"
      "// (towards -x). The floating title stands at x = 1.7, y = 1.2,\r\n"
      "// z = 1.3. One unit is about a stride.\r\n"
      "//\r\n"
      "// This world holds " +
      std::to_string(w.Count()) +
      " triangles: floor, walls, columns and steps.\r\n"
      "\r\n"
      "NUMPOLLIES " +
      std::to_string(w.Count()) + "\r\n\r\n";
  return head + w.Body();
}

// A fixture world of `triangles` triangles (0 to 32767): a flat grid of
// tiles around the start point, with four-decimal coordinates so that the
// largest world is about 5 MB.
inline std::string GridWorldText(int triangles) {
  std::string out =
      "// A generated grid world for tests and benchmarks.\r\n"
      "NUMPOLLIES " +
      std::to_string(triangles) + "\r\n";
  auto num = [](long long tenThousandths) {
    std::string s;
    if (tenThousandths < 0) {
      s = "-";
      tenThousandths = -tenThousandths;
    }
    std::string frac = std::to_string(tenThousandths % 10000);
    return s + std::to_string(tenThousandths / 10000) + "." +
           std::string(4 - frac.size(), '0') + frac;
  };
  const int perRow = 182;  // 182 * 182 * 2 > 32767
  for (int t = 0; t < triangles; ++t) {
    int tile = t / 2;
    long long x0 = (tile % perRow) * 1250LL - 1100000, z0 = (tile / perRow) * 1250LL - 1100000;
    long long x1 = x0 + 1250, z1 = z0 + 1250;
    long long cx[3], cz[3];
    if (t % 2 == 0) {
      cx[0] = x0, cz[0] = z0, cx[1] = x0, cz[1] = z1, cx[2] = x1, cz[2] = z1;
    } else {
      cx[0] = x0, cz[0] = z0, cx[1] = x1, cz[1] = z1, cx[2] = x1, cz[2] = z0;
    }
    for (int c = 0; c < 3; ++c) {
      long long y = static_cast<long long>(detail::Hash(static_cast<std::uint32_t>(t),
                                                        static_cast<std::uint32_t>(c), 11) %
                                           500);
      out += num(cx[c]) + " " + num(y) + " " + num(cz[c]) + " " + num(cx[c] % 10000) + " " +
             num(cz[c] % 10000) + "\r\n";
    }
  }
  return out;
}

}  // namespace datagen
