// A fresh temporary working folder for the life of the object: the program
// reads its data relative to the working directory.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class ScopedWorkDir {
 public:
  // Creates <tmp>/quorvale-<tag>-XXXXXX and changes into it.
  explicit ScopedWorkDir(const std::string& tag);
  // Changes back and removes the folder with all it holds.
  ~ScopedWorkDir();
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path old_, dir_;
};

}  // namespace testing_support
