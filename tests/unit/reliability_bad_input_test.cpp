// Every kind of bad world file, and every kind of bad first picture, ends
// the program with one error box naming the file (and the line, for the
// world) and a non-zero status. The second picture's cases need a GL
// context for the first one's upload and run in the GL tier.
#include <gtest/gtest.h>

#include "reliability_bad_files.h"

namespace {

using namespace bad_files;

std::vector<Case> Cases() {
  const std::string world = "data/world.txt";
  auto garbageLine = [] {
    Bytes b = Text("NUMPOLLIES 1\r\n");
    Bytes g = Garbage(300, 7);
    for (auto& v : g)
      if (v == ' ' || v == '\r' || v == '\n') v = 0;  // one long line of one token
    b.insert(b.end(), g.begin(), g.end());
    return b;
  };
  std::vector<Case> cases = {
      {"WorldMissing", world, Missing(), world, std::nullopt},
      {"WorldIsAFolder", world, Folder(), world, std::nullopt},
      {"WorldEmpty", world, Holding({}), world, std::nullopt},
      {"WorldOnlyComments", world, Holding(Text("// nothing\r\n\r\n   \r\n")), world, std::nullopt},
      {"WorldTruncatedInAVertexLine", world,
       Holding(Text("NUMPOLLIES 1\r\n0 0 0 0 0\r\n1 1 1 1 1\r\n2 2 2")), world, 4},
      {"WorldTooFewVertexLines", world,
       Holding(Text("NUMPOLLIES 2\r\n0 0 0 0 0\r\n1 1 1 1 1\r\n2 2 2 2 2\r\n3 3 3 3 3\r\n")), world,
       5},
      {"WorldBinaryGarbageAfterTheHeader", world, Holding(garbageLine()), world, 2},
      {"WorldAbsurdCount", world, Holding(Text("NUMPOLLIES 99999999\r\n")), world, 1},
      {"WorldNegativeCount", world, Holding(Text("// c\r\nNUMPOLLIES -3\r\n")), world, 2},
      {"WorldCountNotANumber", world, Holding(Text("\r\nNUMPOLLIES lots\r\n")), world, 2},
      {"WorldHeaderWithoutACount", world, Holding(Text("NUMPOLLIES\r\n")), world, 1},
      {"WorldHeaderWithTwoSpaces", world, Holding(Text("NUMPOLLIES  1\r\n")), world, 1},
      {"WorldVertexValueBeyondSinglePrecision", world,
       Holding(Text("NUMPOLLIES 1\r\n0 0 0 0 0\r\n1e39 0 0 0 0\r\n0 0 0 0 0\r\n")), world, 3},
  };
  for (auto& c : PictureCases("data/ODD.BMP", "data/ODD.BMP", "Odd")) cases.push_back(c);
  return cases;
}

class BadInput : public ::testing::TestWithParam<Case> {
 protected:
  StartUp startUp_;
};

TEST_P(BadInput, EndsWithOneErrorBoxNamingTheFileAndANonZeroStatus) {
  startUp_.Spoil(GetParam());
  ExpectOneErrorBoxNamingTheFile(startUp_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadInput, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
