#include <cmath>
#include <string_view>

#include "base/values.h"
#include "host/files.h"
#include "world/world.h"
#include "world/world_numbers.h"

namespace OGLUtils {

std::vector<WorldTriangle> WorldTriangles;
std::int16_t TriangleCount = 0;

namespace {

// A token list is indexed by a 16-bit signed integer.
constexpr long kMaxTokens = 32768;

bool IsCommentOrBlank(std::string_view line) {
  if (!line.empty() && line[0] == '/') return true;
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
std::string_view ReadDataLineFor(host::TextInput& file, const Wanted& wanted) {
  std::string_view line;
  for (;;) {
    if (!file.ReadLineView(line))
      base::Raise(base::ErrorKind::InputPastEndOfFile,
                  "the file ends before " + wanted.Describe(), file.Path(),
                  file.LineNumber());
    if (!IsCommentOrBlank(line)) return line;
  }
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out + "\"";
}

// The triangle count from the header's second piece.
std::int16_t ReadCount(const std::string& piece, int lineNumber) {
  double value = 0;
  if (!world_numbers::WholeNumber(piece, value))
    base::Raise(base::ErrorKind::TypeMismatch,
                "the triangle count " + Quoted(piece) + " is not a number", kWorldPath,
                lineNumber);
  double count = std::isfinite(value) ? base::RoundHalfEven(value) : value;
  if (count > 32767.0)
    base::Raise(base::ErrorKind::Overflow,
                "the triangle count " + piece + " is more than 32767", kWorldPath, lineNumber);
  if (count < 0)
    base::Raise(base::ErrorKind::SubscriptOutOfRange,
                "the triangle count " + piece + " is below 0", kWorldPath, lineNumber);
  return static_cast<std::int16_t>(count);
}

// The five values of a vertex line. `scan` is the caller's, kept from line
// to line: clearing a fresh one (128 bytes) for every line took about a
// seventh of the whole load.
void ReadVertex(std::string_view line, int lineNumber, world_numbers::VertexScan& scan,
                WorldVertex& vertex) {
  static_assert(host::TextInput::kReadSlack >= 8, "the number reader looks 8 bytes ahead");
  world_numbers::ScanVertexLine(line, kMaxTokens, scan);
  if (scan.tokens > kMaxTokens)
    base::Raise(base::ErrorKind::Overflow, "a vertex line holds more than 32768 numbers",
                kWorldPath, lineNumber);
  if (scan.tokens < 5)
    base::Raise(base::ErrorKind::SubscriptOutOfRange,
                "a vertex line needs 5 numbers, found " + std::to_string(scan.tokens),
                kWorldPath, lineNumber);
  float* fields[5] = {&vertex.x, &vertex.y, &vertex.z, &vertex.u, &vertex.v};
  for (int k = 0; k < 5; ++k) {
    double value = scan.value[k];
    float narrow = static_cast<float>(value);
    if (!std::isfinite(value) || std::isinf(narrow))
      base::Raise(base::ErrorKind::Overflow,
                  "the number " + std::string(scan.text[k]) + " is too large", kWorldPath,
                  lineNumber);
    *fields[k] = narrow;
  }
}

}  // namespace

void ReadDataLine(host::TextInput& file, std::string& line) {
  line.assign(ReadDataLineFor(file, Wanted{}));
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
  host::TextInput file(kWorldPath);
  const std::string header(ReadDataLineFor(file, Wanted{-1, 0, true}));
  int headerLine = file.LineNumber();

  // The header is cut at every single space, with nothing trimmed: only a
  // first piece of exactly "NUMPOLLIES" announces a count.
  std::int16_t count = 0;
  std::size_t space = header.find(' ');
  if (header.compare(0, space, "NUMPOLLIES") == 0) {
    if (space == std::string::npos)
      base::Raise(base::ErrorKind::SubscriptOutOfRange,
                  "the NUMPOLLIES header has no triangle count", kWorldPath, headerLine);
    std::size_t next = header.find(' ', space + 1);
    std::size_t length = next == std::string::npos ? std::string::npos : next - space - 1;
    count = ReadCount(header.substr(space + 1, length), headerLine);
  }

  WorldTriangles.assign(static_cast<std::size_t>(count), WorldTriangle{});
  TriangleCount = count;
  const int vertexLines = 3 * count;
  world_numbers::VertexScan scan;
  for (int t = 0; t < count; ++t) {
    for (int c = 0; c < 3; ++c) {
      int index = 3 * t + c;
      std::string_view line = ReadDataLineFor(file, Wanted{index, vertexLines, false});
      ReadVertex(line, file.LineNumber(), scan, WorldTriangles[t].Corners[c]);
    }
  }
  file.Close();
}

}  // namespace OGLUtils
