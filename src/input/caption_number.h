// How the caption writes a number: rounded half to even to two decimals,
// in the shortest general form, with a given decimal separator.
#pragma once

#include <string>

namespace mCursor {

std::string CaptionNumber(float value, char decimalSeparator);

// The decimal separator of the user's locale (from the environment), or "."
// when the environment names no usable locale. Found at the first call and
// kept from then on.
char UserDecimalSeparator();
// Makes the next call read the environment again; for tests, which change
// the environment between cases.
void ForgetUserDecimalSeparator();

}  // namespace mCursor
