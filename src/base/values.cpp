#include "base/values.h"

#include <cmath>

namespace base {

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
    case ErrorKind::PathNotFound: return "Path not found";
    case ErrorKind::InvalidPicture: return "Invalid picture";
  }
  return "Application-defined error";
}

namespace {

// "file, line n: detail", with whichever parts are known.
std::string Where(const std::string& detail, const std::string& file, int line) {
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
