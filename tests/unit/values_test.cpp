/*
 * Checks rounding, narrowing conversions, the boolean values and the text of run-time errors.
 * Conversions that must fail are run through KindOf, which turns the thrown RuntimeError into its
 * kind, so a wrong kind and a missing error both fail the test. The tests share no state and need
 * no order.
 */
#include "base/values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using base::ErrorKind;
using base::RuntimeError;

namespace {

ErrorKind KindOf(auto&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.Kind();
  }
  // Reached when f returns normally: the failure is recorded here, and InternalError matches none
  // of the kinds expected below.
  ADD_FAILURE() << "no run-time error raised";
  return ErrorKind::InternalError;
}

}  // namespace

TEST(Values, RoundHalfEvenTable) {
  struct Case {
    double in;
    double out;
  } cases[] = {{2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {0.5, 0},  {1.5, 2},
               {-0.5, -0}, {2.4999, 2}, {2.5001, 3}, {239.5, 240}, {-4.0, -4}, {0, 0}};
  // Compared with ==, so 0 and -0 are equal and the sign of a zero result goes unchecked.
  for (const auto& c : cases) EXPECT_EQ(base::RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Values, CIntRangeAndOverflow) {
  EXPECT_EQ(base::CInt(32767.4), 32767);
  EXPECT_EQ(base::CInt(-32768.5), -32768);  // half to even stays in range
  // The tie goes to the even 32768, one past the range, so the range has to be judged after
  // rounding.
  EXPECT_EQ(KindOf([] { base::CInt(32767.5); }), ErrorKind::Overflow);
  EXPECT_EQ(KindOf([] { base::CInt(-32769); }), ErrorKind::Overflow);
  EXPECT_EQ(KindOf([] { base::CInt(std::nan("")); }), ErrorKind::Overflow);
  EXPECT_EQ(base::CLng(2147483647.0), 2147483647);
  EXPECT_EQ(KindOf([] { base::CLng(2147483647.5); }), ErrorKind::Overflow);
}

TEST(Values, Int16OverflowsOutsideItsRange) {
  EXPECT_EQ(base::Int16(-32768), -32768);
  EXPECT_EQ(base::Int16(32767), 32767);
  EXPECT_EQ(KindOf([] { base::Int16(32768); }), ErrorKind::Overflow);
  EXPECT_EQ(KindOf([] { base::Int16(-32769); }), ErrorKind::Overflow);
}

TEST(Values, BooleansAreAllBitsOrNone) {
  EXPECT_EQ(base::True, -1);
  EXPECT_EQ(base::Not(base::True), base::False);
  EXPECT_EQ(base::Not(base::False), base::True);
  EXPECT_EQ(base::Not(1), -2);  // a non-canonical true stays true when inverted
  EXPECT_TRUE(base::IsTrue(base::Not(1)));
}

TEST(Values, SngNarrowsAndOverflows) {
  EXPECT_EQ(base::Sng(0.07), 0.07f);
  // This double is a little above the largest float but rounds to it, so it must not overflow.
  EXPECT_EQ(base::Sng(3.4028235e38),
            std::numeric_limits<float>::max());
  EXPECT_EQ(KindOf([] { base::Sng(1e39); }), ErrorKind::Overflow);
  // An infinite input stays infinite; Overflow is for finite values that do not fit.
  EXPECT_TRUE(std::isinf(base::Sng(std::numeric_limits<double>::infinity())));
}

TEST(Values, ErrorBoxTextNamesErrorFileAndLine) {
  RuntimeError e(ErrorKind::InputPastEndOfFile, "a vertex line is missing",
                 "data/world.txt", 12);
  EXPECT_EQ(e.Number(), 62);
  EXPECT_EQ(e.BoxText(),
            "Run-time error '62':\n\nInput past end of file\n\n"
            "data/world.txt, line 12: a vertex line is missing");
  EXPECT_STREQ(e.what(),
               "Input past end of file: data/world.txt, line 12: a vertex line is missing");
  EXPECT_EQ(RuntimeError(ErrorKind::Overflow).BoxText(), "Run-time error '6':\n\nOverflow");
}
