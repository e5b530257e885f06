// Files a user tries that the importer cannot read, named for what they
// are: STEP from CAD (which Assimp's IFC reader would claim), VRML, Model
// 3D, an Irrlicht scene saved as UTF-16.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model_fixtures.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using import_fixtures::Import;
using import_fixtures::WriteFile;

std::string Step(const std::string& schema) {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('a part'),'2;1');\nFILE_SCHEMA(('" + schema +
         "'));\nENDSEC;\nDATA;\nENDSEC;\nEND-ISO-10303-21;\n";
}

TEST(ImportFormatsTest, FilesTheImporterCannotReadAreNamedForWhatTheyAre) {
  testing_support::ScopedWorkDir work("import-formats");
  const fs::path& dir = work.Path();
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"bracket.step", Step("AUTOMOTIVE_DESIGN"), "a STEP file (ISO 10303-21) from CAD"},
      {"bracket.stp", Step("CONFIG_CONTROL_DESIGN"), "a STEP file (ISO 10303-21) from CAD"},
      {"bracket.txt", Step("AP242_MANAGED_MODEL_BASED_3D_ENGINEERING_MIM_LF"), "a STEP file"},
      {"chair.wrl", "#VRML V2.0 utf8\nShape { geometry Box {} }\n", "a VRML file"},
      {"chair.vrml", "#VRML V1.0 ascii\nSeparator { Cube {} }\n", "a VRML file"},
      {"cup.m3d", std::string("3DMO\x10\0\0\0", 8), "a Model 3D file (.m3d)"},
      {"scene.irr", std::string("\xFF\xFE<\0?\0x\0m\0l\0", 12), "an Irrlicht file saved as UTF-16 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / c.name, c.bytes);
    auto run = Import({(dir / c.name).string(), (dir / "out").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string(c.name) + ": " + c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "out"));
  }
  // A building model is STEP too, of IFC's schema: it goes to the reader
  // made for it, whatever that then says.
  WriteFile(dir / "house.ifc", Step("IFC2X3"));
  auto run = Import({(dir / "house.ifc").string(), (dir / "out").string()});
  EXPECT_EQ(run.err.find("a STEP file"), std::string::npos) << run.err;
}

}  // namespace
