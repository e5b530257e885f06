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

std::string Describe(ErrorKind kind, const std::string& detail,
                     const std::string& file, int line) {
  std::string text = ErrorName(kind);
  if (!file.empty() || !detail.empty()) {
    text += ": ";
    if (!file.empty()) {
      text += file;
      if (line > 0) text += ", line " + std::to_string(line);
      if (!detail.empty()) text += ": ";
    }
    text += detail;
  }
  return text;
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
  if (!file_.empty() || !detail_.empty()) {
    text += "\n\n";
    if (!file_.empty()) {
      text += file_;
      if (line_ > 0) text += ", line " + std::to_string(line_);
      if (!detail_.empty()) text += ": ";
    }
    text += detail_;
  }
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
