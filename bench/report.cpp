/*
 * Reduces samples to a median and turns figures into text. Both printers take the ratio from the
 * figure itself, so they agree on it but round it differently: the JSON line keeps four
 * significant digits, the table two decimals.
 */
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

double Median(std::vector<double> samples) {
  // Without this, n / 2 - 1 would wrap below zero for an empty list.
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  return n % 2 == 1 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

namespace {

// Four significant digits are more than the noise between runs allows.
std::string Number(double v) {
  // printf would write inf or nan here, which JSON cannot hold.
  if (!std::isfinite(v)) return "null";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // The backslash goes in first, so the name a"b comes out as a\"b.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string JsonLine(const Figure& f) {
  return "{\"name\":" + Quoted(f.name) + ",\"value\":" + Number(f.value) +
         ",\"floor\":" + Number(f.floor) + ",\"ratio\":" + Number(f.Ratio()) +
         ",\"goal\":" + (f.goal ? Number(*f.goal) : std::string("null")) +
         ",\"unit\":" + Quoted(f.unit) + "}";
}

std::string MarkdownTable(const std::vector<Figure>& figures) {
  std::string out =
      "| figure | value | floor | ratio | goal | met |\n"
      "| --- | ---: | ---: | ---: | ---: | --- |\n";
  for (const auto& f : figures) {
    char goal[32] = "—";
    if (f.goal) std::snprintf(goal, sizeof goal, "≤ %.2f", *f.goal);
    char line[256];
    std::snprintf(line, sizeof line, "| `%s` | %.3g %s | %.3g %s | %.2f | %s | %s |\n",
                  f.name.c_str(), f.value, f.unit.c_str(), f.floor, f.unit.c_str(), f.Ratio(),
                  goal, !f.goal ? "—" : f.MeetsGoal() ? "yes" : "no");
    out += line;
  }
  return out;
}

}  // namespace bench
