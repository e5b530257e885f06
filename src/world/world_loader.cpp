#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

#include "base/values.h"
#include "host/files.h"
#include "world/world.h"
#include "world/world_numbers.h"

namespace OGLUtils {

std::vector<WorldTriangle> WorldTriangles;
std::int16_t TriangleCount = 0;
std::string NoHeaderReason;

namespace {

// A token list is indexed by a 16-bit signed integer.
constexpr long kMaxTokens = 32768;

bool IsComment(std::string_view line) { return !line.empty() && line[0] == '/'; }
bool IsSpaces(std::string_view line) {
  return line.find_first_not_of(' ') == std::string_view::npos;
}

// What a reader was waiting for when the file ended: the header, vertex
// line `index` (from 0) of `total`, or any data line.
struct Wanted {
  int index = -1;
  int total = 0;
  bool header = false;

  std::string Describe() const {
    if (header) return "the NUMPOLLIES header";
    if (index < 0) return "a data line";
    int triangles = total / 3;
    return "vertex line " + std::to_string(index + 1) + " of the " + std::to_string(total) +
           " that " + std::to_string(triangles) +
           (triangles == 1 ? " triangle needs" : " triangles need");
  }
};

// ReadDataLine that reports the end of the file in the caller's terms. The
// description is only built when it is needed. The line is a view into the
// file's buffer, valid until the next read, with spare bytes after it.
// Comment and blank lines are passed over however long they are, without
// being kept; a data line longer than the reader keeps comes back cut.
std::string_view ReadDataLineFor(host::TextInput& file, const Wanted& wanted, bool& cut) {
  std::string_view line;
  for (;;) {
    if (!file.ReadLineView(line, cut))
      base::Raise(base::ErrorKind::InputPastEndOfFile,
                  "the file ends before " + wanted.Describe(), file.Path(),
                  file.LineNumber());
    if (IsComment(line)) continue;
    if (IsSpaces(line) && (!cut || file.SkipRestIfSpaces())) continue;
    return line;
  }
}

// The triangle count from the header's second piece.
std::int16_t ReadCount(const std::string& piece, const std::string& path, int lineNumber) {
  double value = 0;
  if (!world_numbers::WholeNumber(piece, value))
    base::Raise(base::ErrorKind::TypeMismatch,
                "the triangle count " + base::QuotedToken(piece) + " is not a number", path,
                lineNumber);
  double count = std::isfinite(value) ? base::RoundHalfEven(value) : value;
  if (count > 32767.0)
    base::Raise(base::ErrorKind::Overflow,
                "the triangle count " + base::ShortToken(piece) + " is more than 32767", path,
                lineNumber);
  if (count < 0)
    base::Raise(base::ErrorKind::SubscriptOutOfRange,
                "the triangle count " + base::ShortToken(piece) + " is below 0", path,
                lineNumber);
  return static_cast<std::int16_t>(count);
}

// Why `line`, the first data line, is no header: the near misses a user
// makes, said as such.
std::string WhyNoHeader(std::string_view line, int lineNumber) {
  constexpr std::string_view kKeyword = "NUMPOLLIES";
  const std::string where = "line " + std::to_string(lineNumber);
  // Text saved as UTF-16 has a NUL byte beside every ASCII letter, and
  // usually begins with the byte-order mark FF FE or FE FF.
  auto letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  const bool utf16 = line.rfind("\xFF\xFE", 0) == 0 || line.rfind("\xFE\xFF", 0) == 0 ||
                     (line.size() >= 2 && ((line[0] == '\0' && letter(line[1])) ||
                                           (letter(line[0]) && line[1] == '\0')));
  if (utf16) return "the file is UTF-16 text; save it as plain text (ASCII or UTF-8)";
  if (!line.empty() && (line[0] == ' ' || line[0] == '\t'))
    return where + " begins with " + (line[0] == ' ' ? "a space" : "a tab") +
           "; the header starts in the first column";
  const std::string_view first = line.substr(0, line.find(' '));
  const std::string quoted = base::QuotedToken(first);
  if (base::SameIgnoringCase(first, kKeyword))
    return where + " begins " + quoted + "; the header is written NUMPOLLIES, in capitals";
  if (first.size() > kKeyword.size() &&
      base::SameIgnoringCase(first.substr(0, kKeyword.size()), kKeyword))
    return where + " begins " + quoted +
           "; one space, not a tab or other character, follows NUMPOLLIES";
  return where + " begins " + quoted + ", not NUMPOLLIES";
}

// A line that should hold numbers but begins with something else, most
// likely a comment written the way other formats write them.
bool BeginsWithAWord(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const auto c = static_cast<unsigned char>(line[first]);
  if (c < 0x20 || c == 0x7F) return false;  // a tab, a control byte: no word
  return !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.');
}

// The five values of a vertex line. `scan` is the caller's, kept from line
// to line: clearing a fresh one (128 bytes) for every line took about a
// seventh of the whole load.
void ReadVertex(std::string_view line, const std::string& path, int lineNumber,
                world_numbers::VertexScan& scan, WorldVertex& vertex) {
  static_assert(host::TextInput::kReadSlack >= world_numbers::kLineSlack,
                "the number reader looks past the line's end");
  world_numbers::ScanVertexLine(line, kMaxTokens, scan);
  if (scan.tokens > kMaxTokens)
    base::Raise(base::ErrorKind::Overflow, "a vertex line holds more than 32768 numbers", path,
                lineNumber);
  // The values are taken in order, so a number too large comes to light
  // before a number that is missing after it. A value beyond single
  // precision's range narrows to an infinity, and one beyond double's
  // already is one: a single test on the narrowed values finds either.
  const int present = scan.tokens < 5 ? static_cast<int>(scan.tokens) : 5;
  float narrow[5];
  bool tooLarge = false;
  for (int k = 0; k < present; ++k) {
    narrow[k] = static_cast<float>(scan.value[k]);
    tooLarge |= !(std::fabs(narrow[k]) <= std::numeric_limits<float>::max());
  }
  if (tooLarge)
    for (int k = 0; k < present; ++k)
      if (!(std::fabs(narrow[k]) <= std::numeric_limits<float>::max()))
        base::Raise(base::ErrorKind::Overflow,
                    "the number " + base::ShortToken(scan.text[k]) + " is too large", path,
                    lineNumber);
  if (present < 5)
    base::Raise(base::ErrorKind::SubscriptOutOfRange,
                "a vertex line needs 5 numbers, found " + std::to_string(scan.tokens) +
                    (BeginsWithAWord(line)
                         ? " (a comment line starts with / in the first column)"
                         : ""),
                path, lineNumber);
  vertex = WorldVertex{narrow[0], narrow[1], narrow[2], narrow[3], narrow[4]};
}

}  // namespace

void ReadDataLine(host::TextInput& file, std::string& line) {
  bool cut = false;
  line.assign(ReadDataLineFor(file, Wanted{}, cut));
  if (cut) file.RaiseLineTooLong();
}

std::vector<std::string> SplitTokens(const std::string& text, char delimiter) {
  auto trim = [](std::string_view s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return std::string_view();
    std::size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
  };
  std::vector<std::string> list;
  std::string_view rest = trim(text);
  for (std::size_t p; (p = rest.find(delimiter)) != std::string_view::npos;) {
    if (static_cast<long>(list.size()) >= kMaxTokens) base::Raise(base::ErrorKind::Overflow);
    list.emplace_back(rest.substr(0, p));
    rest = trim(rest.substr(p + 1));
  }
  if (!rest.empty()) {
    if (static_cast<long>(list.size()) >= kMaxTokens) base::Raise(base::ErrorKind::Overflow);
    list.emplace_back(rest);
  }
  return list;
}

void LoadWorld() {
  NoHeaderReason.clear();
  host::TextInput file(kWorldPath);
  const std::string& path = file.Path();
  // Lines are read as the rules ask for them, so a larger file whose
  // world ends early loads; only a reader that needs more stops.
  file.LimitReading(kLargestWorldFile, "a world file");
  // The header is cut at every single space, with nothing trimmed: only a
  // first piece of exactly "NUMPOLLIES" announces a count, and only the
  // first two pieces matter. However long the line, no more of it is kept
  // than the reader keeps of any line, and none of the rest is read.
  bool cut = false;
  const std::string_view header = ReadDataLineFor(file, Wanted{-1, 0, true}, cut);
  const int headerLine = file.LineNumber();
  std::int16_t count = 0;
  const std::size_t space = header.find(' ');
  if (header.compare(0, space, "NUMPOLLIES") == 0) {
    if (space == std::string_view::npos)
      base::Raise(base::ErrorKind::SubscriptOutOfRange,
                  "the NUMPOLLIES header has no triangle count", path, headerLine);
    const std::size_t next = header.find(' ', space + 1);
    // A count that runs on past what is kept cannot be read whole.
    if (next == std::string_view::npos && cut) file.RaiseLineTooLong();
    const std::size_t length = next == std::string_view::npos ? next : next - space - 1;
    count = ReadCount(std::string(header.substr(space + 1, length)), path, headerLine);
  } else {
    NoHeaderReason = "no NUMPOLLIES header: " + WhyNoHeader(header, headerLine);
  }

  WorldTriangles.assign(static_cast<std::size_t>(count), WorldTriangle{});
  TriangleCount = count;
  const int vertexLines = 3 * count;
  world_numbers::VertexScan scan;
  for (int t = 0; t < count; ++t) {
    for (int c = 0; c < 3; ++c) {
      int index = 3 * t + c;
      std::string_view line = ReadDataLineFor(file, Wanted{index, vertexLines, false}, cut);
      if (cut) file.RaiseLineTooLong();
      ReadVertex(line, path, file.LineNumber(), scan, WorldTriangles[t].Corners[c]);
    }
  }
  file.Close();
}

}  // namespace OGLUtils
