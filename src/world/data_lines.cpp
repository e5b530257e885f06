/*
 * Reads a small text file one data line at a time for the readers derived from it. The constructor
 * refuses a file over its size limit before any line is read. Next takes a line from DataLine,
 * bounds its words and splits it, while Expect and ExpectEnd check the header and the end.
 */
#include "world/data_lines.h"

#include "world/world.h"

namespace world_files {

DataLines::DataLines(const char* path, std::size_t mostWords, std::uint64_t largestBytes,
                     const char* what)
    : file_(path), path_(file_.Path()), mostWords_(mostWords) {
  if (file_.Size() > largestBytes)
    base::Raise(base::ErrorKind::OutOfMemory,
                "the file holds " + base::Thousands(file_.Size()) + " bytes, more than " +
                    base::Thousands(largestBytes) + ", the most " + what + " may hold",
                path_);
}

void DataLines::Fail(base::ErrorKind kind, const std::string& why) {
  base::Raise(kind, why, path_, file_.LineNumber());
}

// Only a "/" in the first column marks a comment, so " / note" is data. Blank means spaces alone:
// a line holding just a tab is data too.
bool DataLines::DataLine(std::string_view& line) {
  for (;;) {
    if (!file_.ReadLineView(line)) return false;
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

void DataLines::Expect(const std::vector<std::string>& w, std::initializer_list<const char*> words,
                       const std::string& said) {
  bool same = w.size() == words.size();
  std::size_t i = 0;
  // Where the counts differ, `same` is already false, and the && keeps w[i++] from reading past
  // the end.
  for (const char* word : words) same = same && w[i++] == word;
  if (!same) Fail(base::ErrorKind::BadFileMode, "the first data line is not " + said);
}

void DataLines::ExpectEnd(const std::string& last) {
  std::string_view line;
  while (DataLine(line)) Fail(base::ErrorKind::BadFileMode, "the file goes on after its " + last);
  file_.Close();
}

}  // namespace world_files
