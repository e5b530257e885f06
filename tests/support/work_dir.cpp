/*
 * Makes a unique temporary folder the working directory, then restores the old one before deleting
 * it.
 */
#include "support/work_dir.h"

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

ScopedWorkDir::ScopedWorkDir(const std::string& tag) : old_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / ("quorvale-" + tag + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder from " + pattern);
  dir_ = pattern;
  fs::current_path(dir_);
}

ScopedWorkDir::~ScopedWorkDir() {
  // The error_code overloads keep this destructor from throwing.
  std::error_code ignored;
  fs::current_path(old_, ignored);
  fs::remove_all(dir_, ignored);
}

}  // namespace testing_support
