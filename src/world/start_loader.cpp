/*
 * Reads the player's start from its small file and publishes it in Loaded. Reader takes the START,
 * AT and FACING lines in that fixed order and passes each value through Number, which checks its
 * form and its range. LoadStart copies the result into Loaded only after the end of the file has
 * been checked too.
 */
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/values.h"
#include "host/files.h"
#include "world/data_lines.h"
#include "world/start.h"
#include "world/world.h"

namespace world_start {

Start Loaded;

namespace {

// Three short lines of at most four words.
class Reader : world_files::DataLines {
 public:
  // Three short lines and comments: anything much larger is not a start.
  Reader() : DataLines(kStartPath, 4, 64u << 10, "a start file") {}

  Start Read() {
    Start s;
    s.present = true;
    Expect(Next("the START header"), {"START", "1"}, "the header START 1");
    std::vector<std::string> w = Next("the AT line");
    if (w[0] != "AT" || w.size() != 3)
      Fail(base::ErrorKind::BadFileMode, "the line should read AT and two numbers, X and Z");
    s.x = Number(w[1], kFarthest, "X");
    s.z = Number(w[2], kFarthest, "Z");
    w = Next("the FACING line");
    if (w[0] != "FACING" || w.size() != 2)
      Fail(base::ErrorKind::BadFileMode, "the line should read FACING and a number of degrees");
    s.facing = static_cast<float>(Number(w[1], kMostFacing, "facing"));
    ExpectEnd("FACING line");
    return s;
  }

 private:
  // A decimal number, with an optional sign, point and exponent; no
  // infinities, no NaN, no hexadecimal.
  double Number(const std::string& text, double most, const char* what) {
    // from_chars would itself accept "inf" and "nan"; this test of the characters is what keeps
    // them out.
    bool plain = !text.empty();
    for (char c : text)
      plain = plain && ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E');
    // from_chars takes no leading plus, so it is stepped over: "+3.5" is read from the 3. A lone
    // "+" is left in place and fails as not a number.
    const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0;
    auto [stop, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // A number too large for a double, such as 1e999, is well formed, so it passes here and is
    // raised as an Overflow below.
    if (!plain || stop != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
      Fail(base::ErrorKind::TypeMismatch,
           std::string("the ") + what + " " + base::QuotedToken(text) + " is not a number");
    // The limits themselves are allowed: a facing of 360 or -360 passes, 360.5 does not.
    if (ec == std::errc::result_out_of_range || !(std::fabs(value) <= most))
      Fail(base::ErrorKind::Overflow, std::string("the ") + what + " " + base::ShortToken(text) +
                                          " is not from -" + base::Thousands(static_cast<std::uint64_t>(most)) +
                                          " to " + base::Thousands(static_cast<std::uint64_t>(most)));
    return value;
  }

};

}  // namespace

void LoadStart() {
  // Cleared before anything can fail, so a missing or faulty file leaves `present` false rather
  // than an earlier world's start.
  Loaded = Start{};
  if (!host::PathExists(kStartPath)) return;
  Reader reader;
  Start s = reader.Read();
  Loaded = s;
}

}  // namespace world_start
