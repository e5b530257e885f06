// The value rules every module shares: checked 16-bit integers, 16-bit
// booleans, round-half-to-even conversions, single-precision narrowing and
// the run-time error that ends the program with a message box.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace base {

// ---- texts for the user ----------------------------------------------------

// A whole number with thousands separators: 5000 gives "5,000".
std::string Thousands(unsigned long long n);

// A piece of outside input as an error may quote it: in double quotes, tabs
// as \t and every other byte that is not printable ASCII as \xNN. Beyond
// kShortToken bytes only the start is kept, cut with three points, and the
// length is said: "xxxx..." (5,000 characters).
inline constexpr std::size_t kShortToken = 60;
std::string QuotedToken(std::string_view token);
// A token as it stands (made readable as above) while it is short, and
// as QuotedToken gives it when it is too long.
std::string ShortToken(std::string_view token);
// The same for a text given without quotes (a library's reason, a path),
// taken for UTF-8 and kept as it is: longer than `limit` bytes, its start
// and its length.
std::string Shortened(std::string_view text, std::size_t limit);
// Whether `a` and `b` are the same text but for the case of ASCII letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// ---- run-time errors -------------------------------------------------------

// Error numbers as the classic BASIC runtime numbers them; the names are the
// texts the error box shows.
enum class ErrorKind : int {
  InvalidProcedureCall = 5,
  Overflow = 6,
  OutOfMemory = 7,
  SubscriptOutOfRange = 9,
  DivisionByZero = 11,
  TypeMismatch = 13,
  InternalError = 51,
  BadFileMode = 54,
  FileNotFound = 53,
  InputPastEndOfFile = 62,
  PermissionDenied = 70,
  PathNotFound = 76,
  InvalidPicture = 481,
};

const char* ErrorName(ErrorKind kind);

// Raised for every failure that ends the program; Main catches it once.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(ErrorKind kind, std::string detail = {},
                        std::string file = {}, int line = 0);

  ErrorKind Kind() const { return kind_; }
  int Number() const { return static_cast<int>(kind_); }
  const std::string& Detail() const { return detail_; }
  const std::string& File() const { return file_; }
  int Line() const { return line_; }

  // The text of the error box: number, name and, where known, where and why.
  std::string BoxText() const;

 private:
  ErrorKind kind_;
  std::string detail_;
  std::string file_;
  int line_;
};

[[noreturn]] void Raise(ErrorKind kind, std::string detail = {},
                        std::string file = {}, int line = 0);

// ---- 16-bit integers -------------------------------------------------------

// A value that must fit a 16-bit signed integer, or Overflow is raised.
inline std::int16_t Int16(long long value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max())
    Raise(ErrorKind::Overflow);
  return static_cast<std::int16_t>(value);
}

// A value that must fit a 32-bit signed integer, or Overflow is raised.
inline std::int32_t Int32(long long value) {
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    Raise(ErrorKind::Overflow);
  return static_cast<std::int32_t>(value);
}

// ---- booleans --------------------------------------------------------------

// A 16-bit boolean: true is -1 (all bits set), false is 0, and any non-zero
// value counts as true.
using Bool16 = std::int16_t;
inline constexpr Bool16 True = -1;
inline constexpr Bool16 False = 0;

constexpr Bool16 ToBool16(bool b) { return b ? True : False; }
constexpr Bool16 Not(Bool16 b) { return static_cast<Bool16>(~b); }
constexpr bool IsTrue(Bool16 b) { return b != 0; }

// ---- conversions -----------------------------------------------------------

// Nearest whole number, halves to the even neighbour. NaN and infinities
// cannot become integers: Overflow.
double RoundHalfEven(double value);

// Round half to even into 16 bits (CInt) or 32 bits (CLng), range-checked.
std::int16_t CInt(double value);
std::int32_t CLng(double value);

// Narrow to single precision. A finite value beyond float's range raises
// Overflow instead of becoming infinity.
float Sng(double value);

// ---- indexing ---------------------------------------------------------------

// Element `index` of a list indexed from 0; any other index raises
// Subscript out of range.
template <class List>
auto& At(List& list, long long index) {
  if (index < 0 || index >= static_cast<long long>(list.size()))
    Raise(ErrorKind::SubscriptOutOfRange, "index " + std::to_string(index));
  return list[static_cast<std::size_t>(index)];
}

// The upper bound of a list as a 16-bit index (-1 when empty); a bound beyond
// 32767 raises Overflow.
template <class List>
std::int16_t UBound16(const List& list) {
  return Int16(static_cast<long long>(list.size()) - 1);
}

}  // namespace base
