// The small files a world may hold beside world.txt (its looks, its
// start): lines of a few words, with "/" comment lines and blank lines
// passed over, and every fault raised with the file's name and line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "host/files.h"

namespace world_files {

class DataLines {
 protected:
  // A line of more than `mostWords` words is damage: it is refused before
  // any list of its words is built. A file of more than `largestBytes` is
  // not `what` (say "a start file") and is refused before it is read.
  DataLines(const char* path, std::size_t mostWords, std::uint64_t largestBytes, const char* what);

  [[noreturn]] void Fail(base::ErrorKind kind, const std::string& why);
  // The next line that is neither a comment nor blank; false at the end.
  bool DataLine(std::string_view& line);
  // The next data line's words; `wanted` names it where the file ends first.
  std::vector<std::string> Next(const std::string& wanted);
  // The header: the words `words`, said as `said`, or a fault.
  void Expect(const std::vector<std::string>& w, std::initializer_list<const char*> words,
              const std::string& said);
  // No data line is left after `last`; the file is closed.
  void ExpectEnd(const std::string& last);

  host::TextInput file_;
  std::string path_;

 private:
  std::size_t mostWords_;
};

}  // namespace world_files
