// The benchmark's own arithmetic and output: medians, ratios, goals and the
// JSON line each figure is printed as.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "report.h"

namespace {

TEST(BenchMedian, MiddleOfOddEvenAndEmptySamples) {
  struct Case {
    std::vector<double> samples;
    double median;
  } cases[] = {
      {{5}, 5},
      {{9, 1, 5}, 5},        // unsorted input
      {{4, 1, 3, 2}, 2.5},   // mean of the middle two
      {{7, 7, 1, 100}, 7},   // an outlier does not move it
      {{}, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(bench::Median(c.samples), c.median);
}

TEST(BenchFigure, RatioAndGoal) {
  bench::Figure f{"toggle", 30, 10, 3.0, "ms"};
  EXPECT_DOUBLE_EQ(f.Ratio(), 3.0);
  EXPECT_TRUE(f.MeetsGoal());  // the goal is inclusive
  f.value = 30.1;
  EXPECT_FALSE(f.MeetsGoal());
  f.goal.reset();
  EXPECT_TRUE(f.MeetsGoal());  // a figure that is only shown always passes
  f.floor = 0;
  EXPECT_DOUBLE_EQ(f.Ratio(), 0);  // no division by a zero floor
}

TEST(BenchJson, OneLineWithEveryField) {
  EXPECT_EQ(bench::JsonLine({"frame_32k", 18.29, 16.71, 1.25, "ms"}),
            R"({"name":"frame_32k","value":18.29,"floor":16.71,"ratio":1.095,"goal":1.25,"unit":"ms"})");
  // A figure shown without a goal, and a name that needs escaping.
  EXPECT_EQ(bench::JsonLine({"a\"b", 2, 1, std::nullopt, "MiB"}),
            R"({"name":"a\"b","value":2,"floor":1,"ratio":2,"goal":null,"unit":"MiB"})");
  // JSON has no infinity or NaN.
  EXPECT_EQ(bench::JsonLine({"x", std::numeric_limits<double>::infinity(), 1, 1.0, "ms"}),
            R"({"name":"x","value":null,"floor":1,"ratio":null,"goal":1,"unit":"ms"})");
}

}  // namespace
