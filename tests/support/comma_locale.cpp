/*
 * Finds a C locale with a decimal comma, trying installed ones first and compiling one with
 * localedef only when none can be set.
 */
#include "support/comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <string>

namespace testing_support {

namespace {

bool Comma() { return std::string(std::localeconv()->decimal_point) == ","; }

}  // namespace

bool UseCommaLocale(const std::filesystem::path& dir) {
  // The first locale that can be set ends the search, even if Comma then reports false.
  for (const char* l : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_ALL, l) != nullptr) return Comma();
  const std::filesystem::path loc = dir / "locales";
  std::filesystem::create_directories(loc);
  const std::string make =
      "localedef -i de_DE -f UTF-8 '" + (loc / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) return false;
  // glibc looks in LOCPATH for locales, so it must be set before setlocale can find the compiled
  // one.
  setenv("LOCPATH", loc.c_str(), 1);
  return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && Comma();
}

}  // namespace testing_support
