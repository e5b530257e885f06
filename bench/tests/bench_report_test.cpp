// The benchmark's own arithmetic and output: medians, ratios, goals, the
// JSON line each figure is printed as and the table of a run.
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
  EXPECT_EQ(bench::JsonLine({"frame_32k", 14.12, 13.75, 1.05, "ms"}),
            R"({"name":"frame_32k","value":14.12,"floor":13.75,"ratio":1.027,"goal":1.05,"unit":"ms"})");
  // A figure shown without a goal, and a name that needs escaping.
  EXPECT_EQ(bench::JsonLine({"a\"b", 2, 1, std::nullopt, "MiB"}),
            R"({"name":"a\"b","value":2,"floor":1,"ratio":2,"goal":null,"unit":"MiB"})");
  // JSON has no infinity or NaN.
  EXPECT_EQ(bench::JsonLine({"x", std::numeric_limits<double>::infinity(), 1, 1.0, "ms"}),
            R"({"name":"x","value":null,"floor":1,"ratio":null,"goal":1,"unit":"ms"})");
}

// The table a run writes for the performance log: a met goal, a missed one
// and figures shown beside them without a goal, in the order given.
TEST(BenchTable, RowsSayWhetherEachGoalIsMet) {
  const std::vector<bench::Figure> figures = {
      {"frame_32k", 14.12, 13.75, 1.05, "ms"},
      {"frame_32k_vbo", 14.12, 7.9, std::nullopt, "ms"},
      {"toggle", 16.2, 12.2, 1.30, "ms"},
      {"rss_clear", 93.9, 73.2, std::nullopt, "MiB"},
  };
  EXPECT_EQ(bench::MarkdownTable(figures),
            "| figure | value | floor | ratio | goal | met |\n"
            "| --- | ---: | ---: | ---: | ---: | --- |\n"
            "| `frame_32k` | 14.1 ms | 13.8 ms | 1.03 | ≤ 1.05 | yes |\n"
            "| `frame_32k_vbo` | 14.1 ms | 7.9 ms | 1.79 | — | — |\n"
            "| `toggle` | 16.2 ms | 12.2 ms | 1.33 | ≤ 1.30 | no |\n"
            "| `rss_clear` | 93.9 MiB | 73.2 MiB | 1.28 | — | — |\n");
  // A run that measured nothing still writes the header.
  EXPECT_EQ(bench::MarkdownTable({}),
            "| figure | value | floor | ratio | goal | met |\n"
            "| --- | ---: | ---: | ---: | ---: | --- |\n");
}

}  // namespace
