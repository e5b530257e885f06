// The small files a world may hold beside world.txt (its looks, its
// start): lines of a few words, with "/" comment lines and blank lines
// passed over, and every fault raised with the file's name and line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "host/files.h"

namespace world_files {

class DataLines {
 protected:
  // A line of more than `mostWords` words is damage: it is refused before
  // any list of its words is built.
  DataLines(const char* path, std::size_t mostWords);

  [[noreturn]] void Fail(base::ErrorKind kind, const std::string& why);
  // The next line that is neither a comment nor blank; false at the end.
  bool DataLine(std::string_view& line);
  // The next data line's words; `wanted` names it where the file ends first.
  std::vector<std::string> Next(const std::string& wanted);

  host::TextInput file_;
  std::string path_;

 private:
  std::size_t mostWords_;
};

}  // namespace world_files
