// Every kind of bad second picture ("Data\LIGHTS.BMP") ends the program with
// one error box naming it and a non-zero status. Its turn comes after the
// first picture has been uploaded, so a real GL context must be current.
#include <gtest/gtest.h>

#include "../unit/reliability_bad_files.h"
#include "support/gl_context.h"

namespace {

using namespace bad_files;

class BadSecondPicture : public ::testing::TestWithParam<Case> {
 protected:
  testing_support::OffscreenGL gl_;
  StartUp startUp_;
};

TEST_P(BadSecondPicture, EndsWithOneErrorBoxNamingTheFileAndANonZeroStatus) {
  startUp_.Spoil(GetParam());
  ExpectOneErrorBoxNamingTheFile(startUp_, GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadSecondPicture,
                         ::testing::ValuesIn(PictureCases("data/LIGHTS.BMP", "data/LIGHTS.BMP",
                                                          "Lights")),
                         [](const auto& info) { return info.param.name; });

}  // namespace
