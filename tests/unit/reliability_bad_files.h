// Bad data files and a start-up that meets them: shared by the bad-input
// tables of the unit tier (the world, and the first picture, which fails
// before anything reaches GL) and of the GL tier (the second picture, whose
// turn comes after the first one's upload).
//
// The whole start-up runs through the host double, whose picture box here
// decodes the real files with the SDL host's BMP decoder, so damaged
// pictures meet the same decoder as in the program.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../tools/data_generator.h"
#include "app/Main.h"
#include "host/files.h"
#include "host/picture/bmp.h"
#include "support/fake_host.h"
#include "support/run_main.h"

namespace bad_files {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The host double with a picture box that decodes what is on disk.
class DecodingHost : public testing_support::FakeHost {
 public:
  void LoadPicture(host::FormId form, const std::string& path) override {
    pictures.erase(path);
    host::picture::Picture pic = host::picture::DecodeBmp(path);
    pictures[path] = FakeHost::Picture{pic.width, pic.height, std::move(pic.pixels)};
    FakeHost::LoadPicture(form, path);
  }
};

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// What a bad file holds, unless it is missing or a folder stands where the
// file should be.
struct BadFile {
  enum class Kind { Bytes, Missing, Folder };
  Kind kind = Kind::Bytes;
  Bytes bytes;
};

inline BadFile Missing() { return {BadFile::Kind::Missing, {}}; }
inline BadFile Folder() { return {BadFile::Kind::Folder, {}}; }
inline BadFile Holding(Bytes b) { return {BadFile::Kind::Bytes, std::move(b)}; }

// Deterministic noise.
inline Bytes Garbage(std::size_t n, std::uint32_t seed) {
  Bytes b(n);
  for (auto& v : b) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<std::uint8_t>(seed >> 24);
  }
  return b;
}

// A sound 16 x 16 picture, 54 bytes of headers and 16 rows of 48 bytes.
inline Bytes GoodPicture() { return datagen::SolidBmp(16, 16, 0x3080C0); }

inline Bytes Patched(Bytes b, std::size_t at, std::initializer_list<std::uint8_t> with) {
  for (std::uint8_t v : with) b.at(at++) = v;
  return b;
}

inline Bytes Truncated(Bytes b, std::size_t keep) {
  b.resize(keep);
  return b;
}

struct PictureKind {
  std::string what;
  BadFile bad;
};

// Every way a picture file can be bad.
inline std::vector<PictureKind> BadPictures() {
  return {
      {"Missing", Missing()},
      {"IsAFolder", Folder()},
      {"Empty", Holding({})},
      {"TruncatedInItsHeader", Holding(Truncated(GoodPicture(), 30))},
      {"TooFewRows", Holding(Truncated(GoodPicture(), 54 + 3 * 48))},
      {"BinaryGarbage", Holding(Garbage(2000, 11))},
      // 1000000 x 1000000 pixels announced by a file of 822 bytes.
      {"AbsurdSize", Holding(Patched(GoodPicture(), 18, {0x40, 0x42, 0x0F, 0, 0x40, 0x42, 0x0F, 0}))},
      {"WrongMagic", Holding(Patched(GoodPicture(), 0, {'M', 'B'}))},
      {"UnknownDepth", Holding(Patched(GoodPicture(), 28, {7}))},
  };
}

struct Case {
  std::string name;
  std::string file;         // as it lies in the working folder
  BadFile bad;
  std::string named;        // how the error box names the file
  std::optional<int> line;  // the line it names, for the world
};

inline std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

inline std::vector<Case> PictureCases(const std::string& file, const std::string& named,
                                      const std::string& prefix) {
  std::vector<Case> out;
  for (auto& k : BadPictures()) out.push_back({prefix + k.what, file, k.bad, named, std::nullopt});
  return out;
}

// A working folder with sound data, one file of which a case spoils, and
// the double installed as the host.
class StartUp {
 public:
  StartUp() {
    std::string pattern = (fs::temp_directory_path() / "quorvale-bad-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    old_ = fs::current_path();
    fs::create_directory(dir_ / "data");
    Write("data/world.txt", Text(datagen::WorldText()));
    Write("data/ODD.BMP", GoodPicture());
    Write("data/LIGHTS.BMP", GoodPicture());
    fs::current_path(dir_);
    host::Install(&fake);
  }
  ~StartUp() {
    host::Install(nullptr);
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  StartUp(const StartUp&) = delete;
  StartUp& operator=(const StartUp&) = delete;

  void Spoil(const Case& c) {
    fs::path p = dir_ / c.file;
    fs::remove(p);
    switch (c.bad.kind) {
      case BadFile::Kind::Missing: break;
      case BadFile::Kind::Folder: fs::create_directory(p); break;
      case BadFile::Kind::Bytes: Write(c.file, c.bad.bytes); break;
    }
  }

  // The status Main ended the process with; nullopt when it returned.
  static std::optional<int> RunMain() { return testing_support::RunMainToEnd(); }

  // Every message box but the start-up question.
  std::vector<std::string> ErrorBoxes() const {
    std::vector<std::string> out;
    for (const auto& c : fake.CallsStartingWith("MessageBox("))
      if (c.find("|Start FullScreen?|") == std::string::npos) out.push_back(c);
    return out;
  }

  DecodingHost fake;

 private:
  void Write(const std::string& rel, const Bytes& b) {
    std::ofstream out(dir_ / rel, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }

  fs::path dir_, old_;
};

// The one check every case must pass: the process ends with a non-zero
// status after exactly one error box that names the file (and the line),
// shown once the desktop is back, and nothing after it.
inline void ExpectOneErrorBoxNamingTheFile(StartUp& startUp, const Case& c) {
  const std::optional<int> status = startUp.RunMain();
  ASSERT_TRUE(status.has_value()) << "Main returned";
  EXPECT_NE(*status, 0);
  const auto boxes = startUp.ErrorBoxes();
  ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(startUp.fake.calls);
  const std::string& box = boxes[0];
  EXPECT_EQ(box.rfind("MessageBox(Run-time error '", 0), 0u) << box;
  EXPECT_NE(box.find(c.named), std::string::npos) << box;
  if (c.line) {
    EXPECT_NE(box.find(c.named + ", line " + std::to_string(*c.line) + ":"), std::string::npos)
        << box;
  }
  const int restore = startUp.fake.IndexOf("RestoreDesktop");
  EXPECT_GE(restore, 0);
  EXPECT_LT(restore, startUp.fake.IndexOf(box));
  EXPECT_EQ(startUp.fake.calls.back(), "End(" + std::to_string(*status) + ")");
}

}  // namespace bad_files
