// A locale whose decimal separator is a comma, for tests of text that must
// read and write a decimal point whatever the user's language.
#pragma once

#include <filesystem>

namespace testing_support {

// Sets LC_ALL to an installed locale with a decimal comma, or to one
// compiled into `dir` when the locale sources are there. False, with the
// locale unchanged or not comma-separated, when neither can be had.
bool UseCommaLocale(const std::filesystem::path& dir);

}  // namespace testing_support
