// File input: the case-blind, backslash-tolerant path lookup, text lines
// with every kind of line end, and raw bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/values.h"
#include "host/files.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;

// A fresh temporary folder made the working directory for one test.
class InTempDir : public ::testing::Test {
 protected:
  static void Write(const std::string& path, const std::string& bytes) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  testing_support::ScopedWorkDir workDir_{"files"};
  const fs::path& dir_ = workDir_.Path();
};

using ResolvePathTest = InTempDir;

TEST_F(ResolvePathTest, MatchesEachComponentIgnoringCaseAndReadsBackslashes) {
  Write("data/world.txt", "w");
  Write("data/ODD.BMP", "o");
  Write("data/lights.bmp", "l");
  Write("Other/Deep/File.Txt", "f");
  struct Case {
    std::string asked, expected;
  } cases[] = {
      {"data/world.txt", "data/world.txt"},
      {"Data\\ODD.BMP", "data/ODD.BMP"},
      {"Data\\LIGHTS.BMP", "data/lights.bmp"},
      {"DATA/World.TXT", "data/world.txt"},
      {"other\\deep\\file.txt", "Other/Deep/File.Txt"},
      {"./Data/odd.bmp", "./data/ODD.BMP"},
      // No such file: the folders that exist as found, the rest as written.
      {"Data\\missing.bmp", "data/missing.bmp"},
      {"other\\deep\\none\\x.txt", "Other/Deep/none/x.txt"},
      {"Nowhere\\ODD.BMP", "Nowhere/ODD.BMP"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::ResolvePath(c.asked), c.expected) << c.asked;
  // Absolute paths keep their root.
  std::string absolute = (dir_ / "DATA" / "WORLD.TXT").string();
  EXPECT_EQ(host::ResolvePath(absolute), (dir_ / "data" / "world.txt").string());
}

TEST_F(ResolvePathTest, AnExactNameWinsOverOtherCasings) {
  Write("data/odd.bmp", "lower");
  Write("data/ODD.BMP", "upper");
  Write("Data/x", "x");
  EXPECT_EQ(host::ResolvePath("data\\ODD.BMP"), "data/ODD.BMP");
  EXPECT_EQ(host::ResolvePath("data/odd.bmp"), "data/odd.bmp");
  EXPECT_EQ(host::ResolvePath("Data\\x"), "Data/x");
  // Several casings, none exact: the first in byte order under which the
  // whole path exists, the same on every file system.
  EXPECT_EQ(host::ResolvePath("DATA/Odd.Bmp"), "data/ODD.BMP");
  EXPECT_EQ(host::ResolvePath("DATA/X"), "Data/x");
  // An exact folder name that lacks the rest gives way to another casing.
  EXPECT_EQ(host::ResolvePath("data/x"), "Data/x");
}

std::vector<std::string> AllLines(const std::string& path) {
  host::TextInput in(path);
  std::vector<std::string> lines;
  std::string line;
  while (in.ReadLine(line)) {
    lines.push_back(line);
    EXPECT_EQ(in.LineNumber(), static_cast<int>(lines.size()));
  }
  EXPECT_TRUE(line.empty());
  EXPECT_FALSE(in.ReadLine(line));
  return lines;
}

using TextInputTest = InTempDir;

TEST_F(TextInputTest, LinesEndAtCrLfLoneCrAndLoneLf) {
  using L = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    L lines;
  } cases[] = {
      {"empty file", "", L{}},
      {"CR LF", "a\r\nb\r\n", L{"a", "b"}},
      {"lone CR", "a\rb\r", L{"a", "b"}},
      {"lone LF", "a\nb\n", L{"a", "b"}},
      {"no end on the last line", "a\r\nb", L{"a", "b"}},
      {"mixed", "a\r\n\rb\n\nc\r", L{"a", "", "b", "", "c"}},
      {"LF CR is two ends", "a\n\rb", L{"a", "", "b"}},
      {"CR CR LF", "a\r\r\nb", L{"a", "", "b"}},
      {"only ends", "\r\n\r\n", L{"", ""}},
      {"tabs and spaces kept", " \t x \r\n", L{" \t x "}},
  };
  for (const auto& c : cases) {
    Write("t.txt", c.bytes);
    EXPECT_EQ(AllLines("t.txt"), c.lines) << c.name;
  }
}

TEST_F(TextInputTest, LinesLongerThanAReadBlockAndCrLfSplitAcrossBlocks) {
  // Reads come in blocks of 256 KiB; put a CR as the last byte of the first
  // block and its LF as the first of the next, and a line spanning blocks.
  const std::size_t block = 256 * 1024;
  std::string first(block - 1, 'x');
  std::string longLine(block + 1000, 'y');
  Write("t.txt", first + "\r\n" + longLine + "\r\nend");
  EXPECT_EQ(AllLines("t.txt"), (std::vector<std::string>{first, longLine, "end"}));
  // A short last block leaves the first block's bytes behind it in memory,
  // here with a line end just after the file's last byte: not the file's.
  std::string rest(block - 5, 'y');
  Write("t.txt", "xxxx\n" + rest + "abc");
  EXPECT_EQ(AllLines("t.txt"), (std::vector<std::string>{"xxxx", rest + "abc"}));
}

TEST_F(TextInputTest, LineEndsAtEveryOffset) {
  // Line ends are looked for many bytes at a time: lines of every length
  // up to past two such steps, each kind of end, one after another.
  std::string bytes;
  std::vector<std::string> lines;
  const char* ends[] = {"\r\n", "\r", "\n"};
  for (int length = 0; length <= 40; ++length) {
    lines.push_back(std::string(static_cast<std::size_t>(length), 'a' + length % 26));
    bytes += lines.back() + ends[length % 3];
  }
  Write("t.txt", bytes);
  EXPECT_EQ(AllLines("t.txt"), lines);
}

TEST_F(TextInputTest, AMissingFileIsFileNotFoundNamingItWithForwardSlashes) {
  const struct {
    const char* asked;
    const char* named;
  } cases[] = {{"data/world.txt", "data/world.txt"}, {"Data\\ODD.BMP", "Data/ODD.BMP"}};
  for (const auto& c : cases) {
    try {
      host::TextInput in(c.asked);
      FAIL() << "opened " << c.asked;
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), base::ErrorKind::FileNotFound);
      EXPECT_EQ(e.File(), c.named);
    }
  }
  // A folder is not a file.
  fs::create_directories("data/world.txt");
  try {
    host::TextInput in("data/world.txt");
    FAIL();
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::FileNotFound);
  }
}

TEST_F(TextInputTest, OpensThroughTheCaseBlindLookup) {
  Write("DATA/World.txt", "NUMPOLLIES 0\r\n");
  host::TextInput in("data/world.txt");
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  EXPECT_EQ(line, "NUMPOLLIES 0");
  // Errors name the file the user has.
  EXPECT_EQ(in.Path(), "DATA/World.txt");
}

using ByteInputTest = InTempDir;

TEST_F(ByteInputTest, ReadsRawBytesAndReportsTheSize) {
  std::string bytes("\x02\x00\x00\x00\r\n\x1a\xff", 8);
  Write("data/x.mot", bytes);
  host::ByteInput in("Data\\X.MOT");
  EXPECT_EQ(in.Size(), 8u);
  unsigned char buf[16] = {};
  EXPECT_EQ(in.Read(buf, 5), 5u);
  EXPECT_EQ(in.Read(buf + 5, 11), 3u);  // short only at the end
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 8), bytes);
  EXPECT_EQ(in.Read(buf, 4), 0u);
}

TEST_F(ByteInputTest, ReadAllBytesRefusesFilesBeyondItsCap) {
  Write("a.bin", std::string(100, 'z'));
  EXPECT_EQ(host::ReadAllBytes("a.bin", 100).size(), 100u);
  try {
    host::ReadAllBytes("a.bin", 99);
    FAIL();
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::OutOfMemory);
    EXPECT_EQ(e.File(), "a.bin");
  }
  try {
    host::ReadAllBytes("missing.bin", 99);
    FAIL();
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), base::ErrorKind::FileNotFound);
    EXPECT_EQ(e.File(), "missing.bin");
  }
}

}  // namespace
