// The reader's file access: what a model's folder lets it open, and what a
// name in a model cannot reach.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "confined_io.h"
#include "model_fixtures.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using import_fixtures::WriteFile;

class ConfinedIOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_ / "sub");
    WriteFile(folder_ / "a.bin", "0123456789");
    WriteFile(folder_ / "sub" / "b.bin", "b");
    WriteFile(dir_ / "outside.bin", "secret");
    WriteFile(folder_ / "big.bin", std::string(11, 'x'));
    fs::create_symlink("a.bin", folder_ / "near.bin");
    fs::create_symlink("../outside.bin", folder_ / "out.bin");
    fs::create_symlink(dir_ / "outside.bin", folder_ / "absolute.bin");
    fs::create_symlink("/dev/zero", folder_ / "zero.bin");
    ASSERT_EQ(::mkfifo((folder_ / "fifo.bin").c_str(), 0600), 0);
  }
  testing_support::ScopedWorkDir work_{"import-io"};
  const fs::path& dir_ = work_.Path();
  const fs::path folder_ = dir_ / "model";
};

TEST_F(ConfinedIOTest, OnlyRegularFilesInsideTheModelsFolderOpen) {
  quorvale_import::ConfinedIOSystem io(folder_, 10);
  const std::string f = folder_.string() + "/";
  struct Case {
    std::string path;
    const char* refused;  // nullptr: opens
  } cases[] = {
      {f + "a.bin", nullptr},
      {f + "sub/b.bin", nullptr},
      {f + "sub/../a.bin", nullptr},
      {f + "near.bin", nullptr},  // a link that stays inside
      {f + "../outside.bin", "outside the model's folder"},
      {(dir_ / "outside.bin").string(), "outside the model's folder"},
      {"/etc/passwd", "outside the model's folder"},
      {f + "out.bin", "outside the model's folder"},
      {f + "absolute.bin", "outside the model's folder"},
      {f + "zero.bin", "outside the model's folder"},
      {f + "fifo.bin", "not a regular file"},
      {f + "sub", "not a regular file"},
      {f + "big.bin", "larger than"},
      {f + "missing.bin", "No such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    int fd = io.OpenInside(c.path, why);
    if (c.refused == nullptr) {
      EXPECT_GE(fd, 0) << why;
      if (fd >= 0) ::close(fd);
      EXPECT_TRUE(io.Exists(c.path.c_str()));
    } else {
      EXPECT_LT(fd, 0);
      EXPECT_NE(why.find(c.refused), std::string::npos) << why;
      EXPECT_FALSE(io.Exists(c.path.c_str()));
      EXPECT_EQ(io.Open(c.path.c_str(), "rb"), nullptr);
    }
  }
  // The first refusal, named from the folder, is kept for the message.
  EXPECT_EQ(io.FirstRefusal(), "../outside.bin: outside the model's folder");
}

TEST_F(ConfinedIOTest, StreamsReadWhatTheFileHeldAndNeverWrite) {
  quorvale_import::ConfinedIOSystem io(folder_);
  EXPECT_EQ(io.Open((folder_ / "a.bin").c_str(), "wb"), nullptr);
  EXPECT_EQ(io.Open((folder_ / "a.bin").c_str(), "r+"), nullptr);
  std::unique_ptr<Assimp::IOStream> s(io.Open((folder_ / "a.bin").c_str(), "rb"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->FileSize(), 10u);
  char buffer[16] = {};
  EXPECT_EQ(s->Read(buffer, 4, 2), 2u);
  EXPECT_EQ(std::string(buffer, 8), "01234567");
  // Of three more records of four bytes only what is whole is read.
  EXPECT_EQ(s->Read(buffer, 4, 3), 0u);
  EXPECT_EQ(s->Read(buffer, 1, 5), 2u);
  EXPECT_EQ(s->Tell(), 10u);
  EXPECT_EQ(s->Seek(11, aiOrigin_SET), aiReturn_FAILURE);
  EXPECT_EQ(s->Seek(0, aiOrigin_SET), aiReturn_SUCCESS);
  // A file that grows after it was opened is read no further than it was.
  WriteFile(folder_ / "a.bin", std::string(100, 'y'));
  EXPECT_EQ(s->Read(buffer, 1, 16), 10u);
  EXPECT_EQ(s->Write("x", 1, 1), 0u);
}

}  // namespace
