// quorvale-datagen: writes Quorvale's data files and test fixtures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "data_generator.h"

namespace {

const char kUsage[] =
    "usage:\n"
    "  quorvale-datagen data DIR\n"
    "      writes DIR/world.txt, DIR/ODD.BMP and DIR/LIGHTS.BMP (the shipped data),\n"
    "      making DIR first if need be\n"
    "  quorvale-datagen grid-world FILE TRIANGLES\n"
    "      writes a flat grid world of TRIANGLES triangles (0 to 32767;\n"
    "      32767 gives about 5 MB)\n"
    "  quorvale-datagen solid-bmp FILE WIDTH HEIGHT RRGGBB\n"
    "  quorvale-datagen solid-mot FILE WIDTH HEIGHT RRGGBB\n"
    "      writes a picture of one colour, as a 24-bit BMP or as a MOT file\n"
    "      (RRGGBB in hexadecimal, e.g. ff0000 for red)\n"
    "  quorvale-datagen --help\n";

bool Write(const std::string& path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "quorvale-datagen: cannot write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose comes first in the test so that the file is closed even after a short write. Its result
  // counts too, because buffered bytes may only be written, and fail, at that point.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::fprintf(stderr, "quorvale-datagen: cannot write %s\n", path.c_str());
  return ok;
}

bool Write(const std::string& path, const datagen::Bytes& bytes) {
  return Write(path, bytes.data(), bytes.size());
}

bool Write(const std::string& path, const std::string& text) {
  return Write(path, text.data(), text.size());
}

// True only when the whole text is a number from `low` to `high`. Empty text leaves `end` at
// `text`, "12x" leaves it at the x, and a number too large for long comes back as LONG_MAX, above
// each `high` used here. `out` is overwritten even when the answer is false.
bool Number(const char* text, long low, long high, long& out, int base = 10) {
  char* end = nullptr;
  out = std::strtol(text, &end, base);
  return end != text && *end == '\0' && out >= low && out <= high;
}

// Help that was asked for goes to stdout with status 0; a wrong command line prints the same text
// to stderr with status 2. Status 1 is left for a folder or file that could not be written.
int Usage(int status) {
  std::fputs(kUsage, status == 0 ? stdout : stderr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(2);
  std::string command = argv[1];
  if (command == "--help" || command == "-h") return Usage(0);

  if (command == "data" && argc == 3) {
    std::string dir = argv[2];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
      std::fprintf(stderr, "quorvale-datagen: cannot make the folder %s: %s\n", dir.c_str(),
                   error.message().c_str());
      return 1;
    }
    // The && stops at the first file that fails, and those written before it stay.
    bool ok = Write(dir + "/world.txt", datagen::WorldText()) &&
              Write(dir + "/ODD.BMP", datagen::OddBmp()) &&
              Write(dir + "/LIGHTS.BMP", datagen::LightsBmp());
    return ok ? 0 : 1;
  }
  if (command == "grid-world" && argc == 4) {
    long triangles = 0;
    if (!Number(argv[3], 0, 32767, triangles)) return Usage(2);
    return Write(argv[2], datagen::GridWorldText(static_cast<int>(triangles))) ? 0 : 1;
  }
  if ((command == "solid-bmp" || command == "solid-mot") && argc == 6) {
    long width = 0, height = 0, rgb = 0;
    // The length test turns away short forms such as "f00", which strtol would read as 0x000f00.
    // ff0000 gives 16711680.
    if (!Number(argv[3], 1, 16384, width) || !Number(argv[4], 1, 16384, height) ||
        std::strlen(argv[5]) != 6 || !Number(argv[5], 0, 0xFFFFFF, rgb, 16))
      return Usage(2);
    auto w = static_cast<int>(width), h = static_cast<int>(height);
    auto colour = static_cast<std::uint32_t>(rgb);
    return Write(argv[2], command == "solid-bmp" ? datagen::SolidBmp(w, h, colour)
                                                 : datagen::SolidMot(w, h, colour))
               ? 0
               : 1;
  }
  // An unknown command and a known one with the wrong number of arguments both end here.
  return Usage(2);
}
