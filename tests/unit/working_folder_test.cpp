// The working folder on POSIX: entered relative to the current one, or
// left as it was with the system's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/posix/working_folder.h"
#include "support/work_dir.h"

namespace {

TEST(WorkingFolder, EntersAFolderRelativeToTheWorkingOne) {
  testing_support::ScopedWorkDir work("enter");
  std::filesystem::create_directories("mine/data");
  std::string why;
  ASSERT_TRUE(host::EnterFolder("mine", why)) << why;
  EXPECT_EQ(std::filesystem::current_path(), work.Path() / "mine");
  // "data" exists only inside "mine", so finding it by its bare name shows that the process's own
  // working folder has moved.
  EXPECT_TRUE(std::filesystem::is_directory("data"));
}

TEST(WorkingFolder, SaysWhyAFolderCannotBeEntered) {
  testing_support::ScopedWorkDir work("enter");
  { std::ofstream("plain") << "not a folder"; }
  struct Case {
    const char* folder;
    const char* reason;
  };
  // A name that is not there, a name that is a plain file, and the empty name, which POSIX reports
  // as not found.
  for (const Case& c : {Case{"missing", "No such file or directory"},
                        Case{"plain", "Not a directory"}, Case{"", "No such file or directory"}}) {
    std::string why;
    EXPECT_FALSE(host::EnterFolder(c.folder, why)) << c.folder;
    EXPECT_EQ(why, c.reason) << c.folder;
    // Later names are looked up from here, so a refusal must not move it.
    EXPECT_EQ(std::filesystem::current_path(), work.Path()) << c.folder;
  }
}

}  // namespace
