#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "host/files.h"
#include "world/start.h"
#include "world/world.h"

namespace world_start {

Start Loaded;

namespace {

class Reader {
 public:
  Reader() : file_(kStartPath), path_(file_.Path()) {}

  Start Read() {
    if (file_.Size() > kLargestFile)
      base::Raise(base::ErrorKind::OutOfMemory,
                  "the file holds " + base::Thousands(file_.Size()) + " bytes, more than " +
                      base::Thousands(kLargestFile) + ", the most a start file may hold",
                  path_);
    Start s;
    s.present = true;
    std::vector<std::string> w = Next("the START header");
    if (w.size() != 2 || w[0] != "START" || w[1] != "1")
      Fail(base::ErrorKind::BadFileMode, "the first data line is not the header START 1");
    w = Next("the AT line");
    if (w[0] != "AT" || w.size() != 3)
      Fail(base::ErrorKind::BadFileMode, "the line should read AT and two numbers, X and Z");
    s.x = Number(w[1], kFarthest, "X");
    s.z = Number(w[2], kFarthest, "Z");
    w = Next("the FACING line");
    if (w[0] != "FACING" || w.size() != 2)
      Fail(base::ErrorKind::BadFileMode, "the line should read FACING and a number of degrees");
    s.facing = static_cast<float>(Number(w[1], kMostFacing, "facing"));
    std::string_view line;
    while (DataLine(line)) Fail(base::ErrorKind::BadFileMode, "the file goes on after its FACING line");
    file_.Close();
    return s;
  }

 private:
  // Three short lines and comments: anything much larger is not a start.
  static constexpr std::uint64_t kLargestFile = 64u << 10;

  [[noreturn]] void Fail(base::ErrorKind kind, const std::string& why) {
    base::Raise(kind, why, path_, file_.LineNumber());
  }

  bool DataLine(std::string_view& line) {
    for (;;) {
      bool cut = false;
      if (!file_.ReadLineView(line, cut)) return false;
      if (cut) file_.RaiseLineTooLong();
      if (!line.empty() && line[0] == '/') continue;
      if (line.find_first_not_of(' ') == std::string_view::npos) continue;
      return true;
    }
  }

  std::vector<std::string> Next(const std::string& wanted) {
    std::string_view line;
    if (!DataLine(line))
      base::Raise(base::ErrorKind::InputPastEndOfFile, "the file ends before " + wanted, path_,
                  file_.LineNumber());
    std::size_t words = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
      if (line[i] != ' ' && (i == 0 || line[i - 1] == ' ')) ++words;
    if (words > 4) Fail(base::ErrorKind::Overflow, "the line holds more than 4 words");
    return OGLUtils::SplitTokens(std::string(line), ' ');
  }

  // A decimal number, with an optional sign, point and exponent; no
  // infinities, no NaN, no hexadecimal.
  double Number(const std::string& text, double most, const char* what) {
    bool plain = !text.empty();
    for (char c : text)
      plain = plain && ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E');
    const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0;
    auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (!plain || stop != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
      Fail(base::ErrorKind::TypeMismatch,
           std::string("the ") + what + " " + base::QuotedToken(text) + " is not a number");
    if (ec == std::errc::result_out_of_range || !(std::fabs(value) <= most))
      Fail(base::ErrorKind::Overflow, std::string("the ") + what + " " + base::ShortToken(text) +
                                          " is not from -" + base::Thousands(static_cast<std::uint64_t>(most)) +
                                          " to " + base::Thousands(static_cast<std::uint64_t>(most)));
    return value;
  }

  host::TextInput file_;
  std::string path_;
};

}  // namespace

void LoadStart() {
  Loaded = Start{};
  if (!host::PathExists(kStartPath)) return;
  Reader reader;
  Start s = reader.Read();
  Loaded = s;
}

}  // namespace world_start
