// Data files that are not what they should be: things that are not regular
// files, files the user may not read, lines far longer than any world
// needs, and a signal that comes while a file is read. Every fixture is
// made here, in the test's own folder.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "base/values.h"
#include "host/posix/end_signals.h"
#include "host/files.h"
#include "host/picture/bmp.h"
#include "support/fake_host.h"
#include "support/work_dir.h"
#include "world/world.h"

namespace {

namespace fs = std::filesystem;
using base::ErrorKind;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A file of `size` bytes that holds `start` and then nothing but a hole
// (NUL bytes that take no room on disk), and `end` as its last bytes.
void WriteSparse(const std::string& path, const std::string& start, off_t size,
                 const std::string& end = {}) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
  ASSERT_EQ(::ftruncate(fd, size - static_cast<off_t>(end.size())), 0);
  ASSERT_EQ(::pwrite(fd, end.data(), end.size(), size - static_cast<off_t>(end.size())),
            static_cast<ssize_t>(end.size()));
  ::close(fd);
}

// The three ways a data file is read, each raising what it raises.
const struct Reader {
  const char* what;
  const char* asked;  // as the game writes the path
  const char* lies;   // where the file lies in the working folder
  std::function<void(const std::string&)> read;
} kReaders[] = {
    {"the world", "data/world.txt", "data/world.txt",
     [](const std::string& p) {
       host::TextInput in(p);
       std::string line;
       in.ReadLine(line);
     }},
    {"a raw picture", "Data\\ODD.MOT", "data/ODD.MOT",
     [](const std::string& p) {
       host::ByteInput in(p);
       char b[8];
       in.Read(b, sizeof b);
     }},
    {"a BMP picture", "Data\\LIGHTS.BMP", "data/LIGHTS.BMP",
     [](const std::string& p) { host::picture::DecodeBmp(p); }},
};

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory("data"); }
  testing_support::ScopedWorkDir workDir_{"files"};
};

// Each kind of thing that is not a regular file, made where a data file
// should be; none of them may be read, and opening none of them may wait.
TEST_F(DataFiles, WhatIsNotARegularFileIsRefusedAtOnceSayingWhatItIs) {
  const struct {
    const char* kind;
    std::function<void(const std::string&)> make;
  } kinds[] = {
      // No writer will ever come: a plain open would wait for ever.
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"a socket",
       [](const std::string& p) {
         const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
         ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
         ::close(s);
       }},
      // Reading would never end.
      {"a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
  };
  for (const auto& r : kReaders) {
    for (const auto& k : kinds) {
      fs::remove_all(r.lies);
      k.make(r.lies);
      try {
        r.read(r.asked);
        ADD_FAILURE() << r.what << " read from " << k.kind;
      } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::FileNotFound) << r.what << ", " << k.kind;
        EXPECT_EQ(e.Detail(), std::string("not a regular file (") + k.kind + ")")
            << r.what << ", " << k.kind;
        EXPECT_EQ(e.File(), r.lies) << r.what << ", " << k.kind;
      }
      fs::remove_all(r.lies);
    }
  }
}

// Runs `body` in a child process as a user who is not root (root may read
// anything); the child's exit status is what `body` returned.
int AsOrdinaryUser(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
        ::_exit(100);
    }
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(DataFiles, AFileTheUserMayNotReadIsPermissionDeniedNamingIt) {
  // The folder must be open to the ordinary user; the file is not.
  fs::permissions(fs::current_path(), fs::perms::all);
  fs::permissions("data", fs::perms::all);
  for (const auto& r : kReaders) {
    WriteFile(r.lies, "NUMPOLLIES 0\r\n");
    fs::permissions(r.lies, fs::perms::none);
    const int result = AsOrdinaryUser([&] {
      try {
        r.read(r.asked);
        return 1;  // read: wrong
      } catch (const base::RuntimeError& e) {
        if (e.Kind() != ErrorKind::PermissionDenied) return 2;
        if (e.File() != r.lies) return 3;
        if (e.BoxText() != "Run-time error '70':\n\nPermission denied\n\n" + std::string(r.lies))
          return 4;
        return 0;
      }
    });
    EXPECT_EQ(result, 0) << r.what << " (1: read anyway, 2: another error, 3: another name, "
                         << "4: another text, 100: no ordinary user to be)";
    fs::remove(r.lies);
  }
}

// A picture file larger than any picture the decoder takes is refused by
// its size, before a byte of it is read into memory.
TEST_F(DataFiles, APictureFileLargerThanAnyPictureIsRefusedBeforeItIsRead) {
  WriteSparse("data/ODD.BMP", "BM", 80LL << 20);
  try {
    host::picture::DecodeBmp("Data\\ODD.BMP");
    FAIL() << "decoded";
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::OutOfMemory);
    EXPECT_EQ(e.File(), "data/ODD.BMP");
    EXPECT_EQ(e.Detail().rfind("the file holds 83,886,080 bytes, more than", 0), 0u)
        << e.Detail();
  }
}

// A picture file with nothing in it, or one of the kernel's files that
// report no size, is an invalid picture saying it is empty, not a lack of
// memory.
TEST_F(DataFiles, AnEmptyPictureFileIsSaidToBeEmptyNamingIt) {
  const struct {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a file of no bytes", [] { WriteFile("data/ODD.BMP", ""); }},
      {"a link to the process's memory",
       [] { fs::create_symlink("/proc/self/mem", "data/ODD.BMP"); }},
  };
  for (const auto& c : cases) {
    fs::remove("data/ODD.BMP");
    c.make();
    try {
      host::picture::DecodeBmp("Data\\ODD.BMP");
      ADD_FAILURE() << c.what << ": decoded";
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(e.Kind(), ErrorKind::InvalidPicture) << c.what;
      EXPECT_EQ(e.File(), "data/ODD.BMP") << c.what;
      EXPECT_EQ(e.Detail(), "the file is empty, so it holds no picture") << c.what;
    }
  }
}

class LongLines : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory("data"); }
  testing_support::ScopedWorkDir workDir_{"long-lines"};
};

const std::size_t kLimit = host::TextInput::kLongestLine;
const std::string kTriangle = "0 0 0 0 0\r\n1 1 1 1 1\r\n2 2 2 2 2\r\n";

// Lines longer than the reader keeps: where the rules do not need them kept,
// they load as the rules say; where they do, the error names the limit.
TEST_F(LongLines, AreReadByTheRulesOrRefusedNamingTheLineAndTheLimit) {
  const std::string past(kLimit + 1000, 'x');
  const std::string spaces(kLimit + 1000, ' ');
  const std::string digits(kLimit + 1000, '1');
  const struct {
    const char* name;
    std::string file;
    int triangles;  // -1: an error on `line`
    int line;
  } cases[] = {
      {"a long comment before the header", "/" + past + "\r\nNUMPOLLIES 1\r\n" + kTriangle, 1, 0},
      {"a long blank line before the header", spaces + "\r\nNUMPOLLIES 1\r\n" + kTriangle, 1, 0},
      {"a long comment between vertex lines",
       "NUMPOLLIES 1\r\n0 0 0 0 0\r\n//" + past + "\n1 1 1 1 1\r\n2 2 2 2 2\r\n", 1, 0},
      {"a long blank line between vertex lines",
       "NUMPOLLIES 1\r\n0 0 0 0 0\r\n" + spaces + "\r1 1 1 1 1\r\n2 2 2 2 2\r\n", 1, 0},
      // Spaces, then a word: a data line whose first piece is empty.
      {"long spaces before a word as the header", spaces + "x\r\nNUMPOLLIES 1\r\n", 0, 0},
      {"a long first word as the header", past + "\r\n" + kTriangle, 0, 0},
      {"a long tail after the count", "NUMPOLLIES 1 " + past + "\r\n" + kTriangle, 1, 0},
      {"a count longer than the limit", "NUMPOLLIES " + digits + "\r\n" + kTriangle, -1, 1},
      {"a vertex line longer than the limit",
       "// c\r\nNUMPOLLIES 1\r\n0 0 0 0 0\r\n" + digits + " 1 1 1 1\r\n" + kTriangle, -1, 4},
      {"a vertex line of spaces and a number",
       "NUMPOLLIES 1\r\n" + spaces + "1 1 1 1 1\r\n" + kTriangle, -1, 2},
  };
  for (const auto& c : cases) {
    WriteFile("data/world.txt", c.file);
    try {
      OGLUtils::LoadWorld();
      EXPECT_EQ(OGLUtils::TriangleCount, c.triangles) << c.name;
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(c.triangles, -1) << c.name << ": " << e.what();
      EXPECT_EQ(e.Kind(), ErrorKind::OutOfMemory) << c.name;
      EXPECT_EQ(e.File(), "data/world.txt") << c.name;
      EXPECT_EQ(e.Line(), c.line) << c.name;
      EXPECT_EQ(e.Detail(), "the line is longer than 4,194,304 bytes, the most a line may hold")
          << c.name;
    }
  }
}

// The reader's side: a cut line comes back as its start, its rest is passed
// over (wherever its end falls, CR LF split across blocks included), and
// the line numbers go on counting.
TEST_F(LongLines, ACutLineGivesItsStartAndTheNextLineFollows) {
  for (std::size_t extra : {std::size_t{1}, std::size_t{5}, std::size_t{262144 - 1}}) {
    WriteFile("t.txt", std::string(kLimit + extra, 'a') + "\r\nnext\r\n" +
                           std::string(kLimit + extra, ' ') + "\r\n" +
                           std::string(kLimit, ' ') + "x\nlast");
    host::TextInput in("t.txt");
    std::string_view line;
    bool cut = false;
    ASSERT_TRUE(in.ReadLineView(line, cut));
    EXPECT_TRUE(cut);
    EXPECT_EQ(line.size(), kLimit);
    EXPECT_EQ(line.find_first_not_of('a'), std::string_view::npos);
    ASSERT_TRUE(in.ReadLineView(line, cut)) << extra;
    EXPECT_FALSE(cut);
    EXPECT_EQ(line, "next") << extra;
    EXPECT_EQ(in.LineNumber(), 2);
    // Spaces to the end: passed over whole.
    ASSERT_TRUE(in.ReadLineView(line, cut));
    EXPECT_TRUE(cut);
    EXPECT_TRUE(in.SkipRestIfSpaces()) << extra;
    // Spaces, then a word: the rest is not all spaces.
    ASSERT_TRUE(in.ReadLineView(line, cut));
    EXPECT_TRUE(cut);
    EXPECT_FALSE(in.SkipRestIfSpaces()) << extra;
    ASSERT_TRUE(in.ReadLineView(line, cut));
    EXPECT_EQ(line, "last") << extra;
    EXPECT_EQ(in.LineNumber(), 5);
    EXPECT_FALSE(in.ReadLineView(line, cut));
  }
  // Where a whole line is wanted, a longer one is an error naming it.
  WriteFile("t.txt", "short\n" + std::string(kLimit + 1, 'b'));
  host::TextInput in("t.txt");
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  try {
    in.ReadLine(line);
    FAIL() << "read a line of " << line.size() << " bytes";
  } catch (const base::RuntimeError& e) {
    EXPECT_EQ(e.Kind(), ErrorKind::OutOfMemory);
    EXPECT_EQ(e.Line(), 2);
    EXPECT_EQ(e.File(), "t.txt");
  }
}

// The limit is far above any line a world can use: the longest vertex line
// the rules take, 32768 numbers of full double precision, fits many times.
TEST_F(LongLines, TheLimitHoldsTheLongestUsefulVertexLine) {
  std::string line;
  for (int i = 0; i < 32768; ++i) line += "-1.23456789012345678e+30 ";
  EXPECT_LT(line.size() * 4, kLimit);
  WriteFile("data/world.txt", "NUMPOLLIES 1\r\n" + line + "\r\n" + line + "\r\n" + line + "\r\n");
  OGLUtils::LoadWorld();
  EXPECT_EQ(OGLUtils::TriangleCount, 1);
  EXPECT_FLOAT_EQ(OGLUtils::WorldTriangles[0].Corners[2].v, -1.23456789012345678e+30f);
}

// How far the peak resident memory of a child process rose while it
// loaded the world, in bytes; -1 if the child failed.
long long PeakGrowthOfALoad(int* triangles) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    auto field = [](const char* name) {
      std::ifstream status("/proc/self/status");
      std::string key;
      long long kb = -1;
      while (status >> key) {
        if (key == name) {
          status >> kb;
          break;
        }
      }
      return kb;
    };
    // The peak starts again from what is resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long long before = field("VmRSS:");
    long long out[2] = {-1, -1};
    try {
      OGLUtils::LoadWorld();
      out[1] = OGLUtils::TriangleCount;
      out[0] = (field("VmHWM:") - before) * 1024;
    } catch (...) {
    }
    [[maybe_unused]] ssize_t n = ::write(pipeFds[1], out, sizeof out);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  long long got[2] = {-1, -1};
  [[maybe_unused]] ssize_t n = ::read(pipeFds[0], got, sizeof got);
  ::close(pipeFds[0]);
  ::waitpid(pid, nullptr, 0);
  *triangles = static_cast<int>(got[1]);
  return got[0];
}

// A world of the largest size read, one line of NUL bytes: a header whose
// first word is not NUMPOLLIES, so the rules give an empty world, read
// without keeping (or reading) the gigabyte. Also a comment line as long,
// which must be read to its end: passed over, not kept.
TEST_F(LongLines, AWorldOfTheLargestSizeReadCostsNoMoreMemoryThanALine) {
  constexpr off_t kLargest = static_cast<off_t>(OGLUtils::kLargestWorldFile);
  constexpr long long kBound = 64LL << 20;
  const struct {
    const char* name;
    std::string start, end;
    int triangles;
  } cases[] = {
      {"one line of NUL bytes", "", "", 0},
      {"a comment line of NUL bytes, then a world", "/", "\r\nNUMPOLLIES 1\r\n" + kTriangle, 1},
  };
  for (const auto& c : cases) {
    WriteSparse("data/world.txt", c.start, kLargest, c.end);
    int triangles = -1;
    const long long growth = PeakGrowthOfALoad(&triangles);
    EXPECT_EQ(triangles, c.triangles) << c.name;
    EXPECT_GE(growth, 0) << c.name;
    EXPECT_LT(growth, kBound) << c.name << ": the peak rose by " << growth << " bytes";
    fs::remove("data/world.txt");
  }
}

// A world file may be larger than the most read: the rules read it line by
// line, so one whose world is done within the first gigabyte loads however
// large it is, and a reader that needs more stops at the limit, naming the
// file, the line it was reading and the limit, without reading on (a
// terabyte of one comment line would otherwise take many minutes).
TEST_F(LongLines, AWorldFileIsReadUpToTheLargestAndNoFurther) {
  constexpr off_t kLargest = static_cast<off_t>(OGLUtils::kLargestWorldFile);
  const std::string world = "NUMPOLLIES 1\r\n" + kTriangle;
  const struct {
    const char* name;
    std::string start, end;
    off_t size;
    int triangles;  // -1: stopped at the limit
    int line;
  } cases[] = {
      {"a world, then a byte past the limit", world + "/", "", kLargest + 1, 1, 0},
      {"a world, then a terabyte of comment", world + "/", "", 1LL << 40, 1, 0},
      {"a world, then a terabyte of NUL bytes", world, "", 1LL << 40, 1, 0},
      {"a comment line that fills the limit", "/", "\r\n" + world, kLargest + 2 + 14 +
           static_cast<off_t>(kTriangle.size()), -1, 1},
      {"a terabyte of one comment line", "/", "\r\n" + world, 1LL << 40, -1, 1},
      {"a world whose corners lie past the limit", "NUMPOLLIES 1\r\n/", "\r\n" + kTriangle,
       kLargest + 1000, -1, 2},
  };
  for (const auto& c : cases) {
    WriteSparse("data/world.txt", c.start, c.size, c.end);
    try {
      OGLUtils::LoadWorld();
      EXPECT_EQ(OGLUtils::TriangleCount, c.triangles) << c.name;
    } catch (const base::RuntimeError& e) {
      EXPECT_EQ(c.triangles, -1) << c.name << ": " << e.Detail();
      EXPECT_EQ(e.Kind(), ErrorKind::OutOfMemory) << c.name;
      EXPECT_EQ(e.File(), "data/world.txt") << c.name;
      EXPECT_EQ(e.Line(), c.line) << c.name;
      EXPECT_EQ(e.Detail(), "reading stopped after 1,073,741,824 bytes, the most read of a "
                            "world file, and the file goes on")
          << c.name;
    }
    fs::remove("data/world.txt");
  }
}

// What is written to the file after it was opened is not read: a file a
// writer keeps appending to still comes to an end.
TEST_F(LongLines, AFileIsReadOnlyAsFarAsItReachedWhenOpened) {
  WriteFile("data/world.txt", "NUMPOLLIES 1\r\n" + kTriangle);
  host::TextInput in("data/world.txt");
  std::ofstream("data/world.txt", std::ios::binary | std::ios::app) << "// later\r\n" << kTriangle;
  std::string line;
  int lines = 0;
  while (in.ReadLine(line)) ++lines;
  EXPECT_EQ(lines, 4);
  // And one that shrank ends where it now ends.
  host::TextInput shrunk("data/world.txt");
  ASSERT_EQ(::truncate("data/world.txt", 14), 0);
  lines = 0;
  while (shrunk.ReadLine(line)) ++lines;
  EXPECT_EQ(lines, 1);
}

// A signal that asks the program to end, arriving while the world is read,
// ends it there: no box, the signal-ended status, through the host (which
// restores the display mode).
TEST_F(LongLines, ASignalWhileTheWorldIsReadEndsTheProgramAtTheNextRead) {
  WriteFile("data/world.txt", "NUMPOLLIES 1\r\n" + kTriangle);
  testing_support::FakeHost fake;
  host::Install(&fake);
  host::CatchEndSignals();
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    fake.calls.clear();
    ASSERT_EQ(::raise(sig), 0);
    EXPECT_EQ(host::EndRequested(), sig);
    try {
      OGLUtils::LoadWorld();
      ADD_FAILURE() << "signal " << sig << ": the load went on";
    } catch (const testing_support::FakeHost::Ended& e) {
      EXPECT_EQ(e.status, host::kEndedBySignalStatus) << sig;
    }
    EXPECT_TRUE(fake.CallsStartingWith("MessageBox(").empty()) << sig;
    host::ForgetEndRequest();
  }
  // With no request pending the same file loads.
  OGLUtils::LoadWorld();
  EXPECT_EQ(OGLUtils::TriangleCount, 1);
  host::Install(nullptr);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::signal(sig, SIG_DFL);
}

}  // namespace
