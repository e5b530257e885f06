// How the caption writes a number: rounded half to even to two decimals,
// in the shortest general form, with a given decimal separator.
#pragma once

#include <string>

namespace mCursor {

std::string CaptionNumber(float value, char decimalSeparator);

// The decimal separator of the user's locale (from the environment), or "."
// when the environment names no usable locale.
char UserDecimalSeparator();

}  // namespace mCursor
