// One figure of the benchmark: a measured value beside the floor it is
// compared with, printed as one JSON line or as a row of a Markdown table.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Figure {
  std::string name;
  double value = 0;
  double floor = 0;
  std::optional<double> goal;  // largest acceptable value / floor; none: shown only
  std::string unit;

  double Ratio() const { return floor > 0 ? value / floor : 0; }
  bool MeetsGoal() const { return !goal || Ratio() <= *goal; }
};

// The median of the samples (the mean of the middle two for an even count).
// An empty list has no median: 0.
double Median(std::vector<double> samples);

// {"name":..,"value":..,"floor":..,"ratio":..,"goal":..,"unit":..}; goal is
// null for a figure that is only shown.
std::string JsonLine(const Figure& figure);

// The figures as a Markdown table: figure, value, floor, ratio, goal and
// whether it is met; a figure that is only shown has a dash for both.
std::string MarkdownTable(const std::vector<Figure>& figures);

}  // namespace bench
