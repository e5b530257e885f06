#include "base/values.h"

#include <algorithm>
#include <cmath>


namespace base {

std::string Thousands(unsigned long long n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

namespace {

// How much of a text that is too long stays readable.
constexpr std::size_t kKeptStart = 40;
// Three points rather than the ellipsis character, which the box's font
// lacks in many locales.
constexpr const char* kEllipsis = "...";

// Bytes of outside input as printable ASCII, which every box font and
// terminal shows: nothing drawn as a blank or a bar, no broken character.
void AppendReadable(std::string& out, std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b >= 0x7F) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    } else {
      out += static_cast<char>(b);
    }
  }
}

std::string LengthNote(std::size_t n) {
  std::string note = " (";
  note += Thousands(n);
  note += " characters)";
  return note;
}

}  // namespace

std::string QuotedToken(std::string_view token) {
  std::string out = "\"";
  const bool cut = token.size() > kShortToken;
  AppendReadable(out, cut ? token.substr(0, kKeptStart) : token);
  if (cut) out += kEllipsis;
  out += '"';
  if (cut) out += LengthNote(token.size());
  return out;
}

std::string ShortToken(std::string_view token) {
  if (token.size() > kShortToken) return QuotedToken(token);
  std::string out;
  AppendReadable(out, token);
  return out;
}

std::string Shortened(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // The text is taken for UTF-8: the cut never splits a character.
  std::size_t keep = std::min(limit, kKeptStart);
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  std::string out(text.substr(0, keep));
  out += kEllipsis;
  out += LengthNote(text.size());
  return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u;
  };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

const char* ErrorName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::InvalidProcedureCall: return "Invalid procedure call or argument";
    case ErrorKind::Overflow: return "Overflow";
    case ErrorKind::OutOfMemory: return "Out of memory";
    case ErrorKind::SubscriptOutOfRange: return "Subscript out of range";
    case ErrorKind::DivisionByZero: return "Division by zero";
    case ErrorKind::TypeMismatch: return "Type mismatch";
    case ErrorKind::InternalError: return "Internal error";
    case ErrorKind::BadFileMode: return "Bad file mode";
    case ErrorKind::FileNotFound: return "File not found";
    case ErrorKind::InputPastEndOfFile: return "Input past end of file";
    case ErrorKind::PermissionDenied: return "Permission denied";
    case ErrorKind::PathNotFound: return "Path not found";
    case ErrorKind::InvalidPicture: return "Invalid picture";
  }
  return "Application-defined error";
}

namespace {

// Whatever an error was built from, its box stays a few lines long.
constexpr std::size_t kLongestFile = 200;
constexpr std::size_t kLongestDetail = 300;

// "file, line n: detail", with whichever parts are known.
std::string Where(const std::string& rawDetail, const std::string& rawFile, int line) {
  const std::string file = Shortened(rawFile, kLongestFile);
  const std::string detail = Shortened(rawDetail, kLongestDetail);
  std::string text = file;
  if (!file.empty() && line > 0) text += ", line " + std::to_string(line);
  if (!file.empty() && !detail.empty()) text += ": ";
  return text + detail;
}

std::string Describe(ErrorKind kind, const std::string& detail,
                     const std::string& file, int line) {
  std::string where = Where(detail, file, line);
  return where.empty() ? ErrorName(kind) : ErrorName(kind) + (": " + where);
}

}  // namespace

RuntimeError::RuntimeError(ErrorKind kind, std::string detail, std::string file,
                           int line)
    : std::runtime_error(Describe(kind, detail, file, line)),
      kind_(kind),
      detail_(std::move(detail)),
      file_(std::move(file)),
      line_(line) {}

std::string RuntimeError::BoxText() const {
  std::string text = "Run-time error '" + std::to_string(Number()) + "':\n\n";
  text += ErrorName(kind_);
  std::string where = Where(detail_, file_, line_);
  if (!where.empty()) text += "\n\n" + where;
  return text;
}

void Raise(ErrorKind kind, std::string detail, std::string file, int line) {
  throw RuntimeError(kind, std::move(detail), std::move(file), line);
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) Raise(ErrorKind::Overflow);
  // nearbyint follows the current rounding mode, which is to-nearest-even
  // unless someone changed it; this does not depend on that.
  double whole = std::floor(value);
  double diff = value - whole;
  if (diff > 0.5) return whole + 1.0;
  if (diff < 0.5) return whole;
  return std::fmod(whole, 2.0) == 0.0 ? whole : whole + 1.0;
}

std::int16_t CInt(double value) {
  double r = RoundHalfEven(value);
  if (r < -32768.0 || r > 32767.0) Raise(ErrorKind::Overflow);
  return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double value) {
  double r = RoundHalfEven(value);
  if (r < -2147483648.0 || r > 2147483647.0) Raise(ErrorKind::Overflow);
  return static_cast<std::int32_t>(r);
}

float Sng(double value) {
  if (std::isfinite(value) &&
      std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
    // Values that round to FLT_MAX are still representable.
    float f = static_cast<float>(value);
    if (std::isinf(f)) Raise(ErrorKind::Overflow);
    return f;
  }
  return static_cast<float>(value);
}

}  // namespace base
