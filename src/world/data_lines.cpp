#include "world/data_lines.h"

#include "world/world.h"

namespace world_files {

DataLines::DataLines(const char* path, std::size_t mostWords)
    : file_(path), path_(file_.Path()), mostWords_(mostWords) {}

void DataLines::Fail(base::ErrorKind kind, const std::string& why) {
  base::Raise(kind, why, path_, file_.LineNumber());
}

bool DataLines::DataLine(std::string_view& line) {
  for (;;) {
    bool cut = false;
    if (!file_.ReadLineView(line, cut)) return false;
    if (cut) file_.RaiseLineTooLong();
    if (!line.empty() && line[0] == '/') continue;
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;
    return true;
  }
}

std::vector<std::string> DataLines::Next(const std::string& wanted) {
  std::string_view line;
  if (!DataLine(line)) Fail(base::ErrorKind::InputPastEndOfFile, "the file ends before " + wanted);
  std::size_t words = 0;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] != ' ' && (i == 0 || line[i - 1] == ' ')) ++words;
  if (words > mostWords_)
    Fail(base::ErrorKind::Overflow, "the line holds more than " + std::to_string(mostWords_) + " words");
  return OGLUtils::SplitTokens(std::string(line), ' ');
}

}  // namespace world_files
