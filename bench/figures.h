// The measurements: each figure's value beside its floor, medians of
// repeated trials taken in turn so that drift of the machine hits both.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "report.h"

namespace bench {

struct Folders {
  std::string shipped;  // holds data/ with the shipped world and images
  std::string large;    // the same images with the 32767-triangle world
  std::string grid;     // the same images with the flat grid of 32767 triangles
  std::string looks;    // the large world with looks of its own (materials.txt)
};

// Trials of each function in turn, `reps` calls per trial; the median
// seconds per call of each.
std::vector<double> Interleaved(int trials, int reps,
                                const std::vector<std::function<void()>>& runs);

// The names of every figure, in the order of the table.
const std::vector<std::string>& FigureNames();

// The figures named in `wanted` (all when it is empty), in the order of the
// table. A figure that could not be measured is left out and its reason
// goes to stderr.
// With `explain`, one more start-up, toggle and load are traced and their
// phases printed on stderr.
std::vector<Figure> MeasureAll(const Folders& folders, int trials,
                               const std::vector<std::string>& wanted, bool explain = false);

}  // namespace bench
