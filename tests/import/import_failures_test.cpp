// What the importer refuses, and that a refused or failed import loses
// nothing: one line on standard error, status 1, no world or half world
// left behind, an existing world kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model_fixtures.h"
#include "support/work_dir.h"
#include "world_folder.h"

namespace {

namespace fs = std::filesystem;
using import_fixtures::Import;
using import_fixtures::ReadFile;
using import_fixtures::WriteFile;

// Sorted because directory order is unspecified. The order is by byte, so capitals come first:
// LIGHTS.BMP, odd.bmp, world.txt. A folder that cannot be opened gives an empty list instead of an
// exception.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ImportFailureTest : public ::testing::Test {
 protected:
  fs::path Model(const std::string& name, const std::string& bytes) {
    WriteFile(dir_ / name, bytes);
    return dir_ / name;
  }
  // A failed import: status 1 and one line naming `names` on standard error.
  void ExpectFailure(const import_fixtures::Run& run, const std::string& names,
                     const std::string& why) {
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.out, "");
    // Finding the prefix at 0 means the output starts with it, so nothing may be printed before
    // it.
    EXPECT_EQ(run.err.rfind("quorvale-import: ", 0), 0u) << run.err;
    // The first newline must be the last character, which makes it exactly one line. On empty
    // output both sides wrap to the same largest value and agree, so it is the prefix check above
    // that catches a silent failure.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(names), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(why), std::string::npos) << run.err;
  }
  // Members are built in the order they are declared: dir_ comes from work_ and out_ from dir_, so
  // these three must stay in this order. out_ is only a path until a test or the importer makes
  // the folder.
  testing_support::ScopedWorkDir work_{"import-fail"};
  const fs::path& dir_ = work_.Path();
  const fs::path out_ = dir_ / "out";
};

TEST_F(ImportFailureTest, ModelsThatCannotBeImported) {
  // A directory under a model's name. Its bytes in the table are empty, so the loop does not try
  // to write a file there.
  fs::create_directory(dir_ / "folder.obj");
  struct Case {
    const char* name;
    std::string bytes;  // empty: not written
    const char* why;
  } cases[] = {
      {"missing.obj", "", "No such file"},
      {"folder.obj", "", "not a regular file"},
      {"broken.gltf", "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": [ {", "cut short or damaged"},
      {"noise.xyz", "\x01\x02\x03 not a model\xff", "not a model format the importer knows"},
      {"lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2 3\np 1\n", "has no faces"},
      {"empty.ply", "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\n"
                    "property float y\nproperty float z\nend_header\n", ""},
      {"huge.obj", "v 0 0 0\nv 1e39 0 0\nv 0 1 0\nf 1 2 3\n", "no triangles with finite corners"},
      {"nan.obj", "v nan 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
       "no triangles with corners that are numbers"},
  };
  for (const auto& c : cases) {
    if (!std::string(c.bytes).empty()) WriteFile(dir_ / c.name, c.bytes);
    auto run = Import({(dir_ / c.name).string(), out_.string()});
    SCOPED_TRACE(c.name);
    // For empty.ply the expected reason is empty, and an empty string is found in any text: that
    // case checks the status, the single line and the name, but no wording.
    ExpectFailure(run, c.name, c.why);
    EXPECT_FALSE(fs::exists(out_)) << "nothing is made for a model that fails";
  }
}

TEST_F(ImportFailureTest, TrianglesBeyondSinglePrecisionAreLeftOutAndCounted) {
  // Corner 4 has x = 1e39, while the largest float is about 3.4e38. Faces 1 4 3 and 4 2 3 use it
  // and are dropped; face 1 2 3 remains.
  fs::path model = Model("partly.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1e39 0 0\n"
                                       "f 1 2 3\nf 1 4 3\nf 4 2 3\n");
  auto run = Import({"--as-is", model.string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("; 2 triangles left out for corners beyond single precision"), std::string::npos) << run.out;
  EXPECT_NE(ReadFile(out_ / "data" / "world.txt").find("// 2 triangles of the model left out"),
            std::string::npos);
  auto world = import_fixtures::LoadWorldIn(out_);
  ASSERT_EQ(world.size(), 1u);
  // With --as-is the corner keeps the model's own coordinate, x = 1, so this also shows that the
  // right triangle survived.
  EXPECT_EQ(world[0].Corners[1].x, 1.0f);
}

// A corner that is no number is said to be so: neither beyond single
// precision nor flat, which it is not.
TEST_F(ImportFailureTest, CornersThatAreNotNumbersAreCountedApart) {
  // Corners 4 and 5 hold a nan and corner 6 holds 1e39. Faces 1 4 3 and 5 2 3 therefore count as
  // not numbers, face 6 2 3 as beyond single precision, and face 1 2 3 is kept.
  fs::path model = Model("nan.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv nan 0 0\nv 0 -nan 1\nv 1e39 0 0\n"
                                    "f 1 2 3\nf 1 4 3\nf 5 2 3\nf 6 2 3\n");
  auto run = Import({"--as-is", model.string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // Counts of 1 and 2 pin both the singular and the plural wording.
  EXPECT_NE(run.out.find("; 1 triangle left out for corners beyond single precision; "
                         "2 triangles left out for corners that are not numbers"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("flat"), std::string::npos) << run.out;
  EXPECT_EQ(import_fixtures::LoadWorldIn(out_).size(), 1u);
}

TEST_F(ImportFailureTest, AnExistingWorldIsKeptWithoutForce) {
  fs::path room = Model("room.obj", import_fixtures::BoxRoomObj());
  // Any case of the names, as the program would read it.
  fs::create_directories(out_ / "Data");
  WriteFile(out_ / "Data" / "World.TXT", "NUMPOLLIES 0\n");
  auto run = Import({room.string(), out_.string()});
  ExpectFailure(run, "World.TXT", "already exists; --force replaces it");
  EXPECT_EQ(ReadFile(out_ / "Data" / "World.TXT"), "NUMPOLLIES 0\n");
  // The refusal must come before the pictures are copied, or they would be listed here too.
  EXPECT_EQ(Entries(out_ / "Data"), std::vector<std::string>{"World.TXT"});

  run = Import({"--force", room.string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // The new world replaces World.TXT under the name it already had; a world.txt written beside it
  // would show up as a fourth entry.
  EXPECT_EQ(Entries(out_ / "Data"), (std::vector<std::string>{"LIGHTS.BMP", "ODD.BMP", "World.TXT"}));
  EXPECT_EQ(import_fixtures::LoadWorldIn(out_).size(), 20u + 2u) << "and the floor";
}

TEST_F(ImportFailureTest, PicturesTheFolderHasAreKeptAndNoneAreNeededFromTheInstall) {
  fs::path room = Model("room.obj", import_fixtures::BoxRoomObj());
  fs::create_directories(out_ / "data");
  // Pictures of the folder's own, under any case of their names.
  const std::string odd = ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "data" / "LIGHTS.BMP");
  // The two are crossed: odd.bmp gets the bytes of the shipped LIGHTS.BMP, and LIGHTS.BMP those of
  // ODD.BMP. Both stay readable pictures, yet a shipped one copied over its namesake would change
  // the bytes compared below.
  const std::string lights = ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "data" / "ODD.BMP");
  WriteFile(out_ / "data" / "odd.bmp", odd);
  WriteFile(out_ / "data" / "LIGHTS.BMP", lights);
  // No shipped pictures at all: none are needed.
  fs::create_directory(dir_ / "no-install");
  auto run = Import({room.string(), out_.string()}, dir_ / "no-install");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(out_ / "data" / "odd.bmp"), odd);
  EXPECT_EQ(ReadFile(out_ / "data" / "LIGHTS.BMP"), lights);
  // An ODD.BMP added next to odd.bmp would appear here, so the list also shows that the names were
  // matched without regard to case.
  EXPECT_EQ(Entries(out_ / "data"), (std::vector<std::string>{"LIGHTS.BMP", "odd.bmp", "world.txt"}));
}

TEST_F(ImportFailureTest, APictureTheProgramCannotReadStopsTheImportUnlessForced) {
  fs::path room = Model("room.obj", import_fixtures::BoxRoomObj());
  fs::create_directories(out_ / "data");
  // A PNG renamed: the program reads only BMP under that name.
  const std::string png = import_fixtures::Png(8, 8, 0x336699);
  WriteFile(out_ / "data" / "ODD.BMP", png);
  auto run = Import({room.string(), out_.string()});
  ExpectFailure(run, "ODD.BMP", "is a picture the program cannot read (Quorvale: Run-time error "
                                "'481': Invalid picture");
  EXPECT_NE(run.err.find("; --force replaces it"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(out_ / "data" / "ODD.BMP"), png);
  // The refused run leaves no world.txt and no LIGHTS.BMP, just the picture that was there.
  EXPECT_EQ(Entries(out_ / "data"), std::vector<std::string>{"ODD.BMP"});

  run = Import({"--force", room.string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("; unreadable pictures replaced"), std::string::npos) << run.out;
  // With --force the unreadable file gives way to the shipped picture, byte for byte.
  EXPECT_EQ(ReadFile(out_ / "data" / "ODD.BMP"),
            ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "data" / "ODD.BMP"));
}

TEST_F(ImportFailureTest, AFailedImportRemovesWhatItMadeAndNothingElse) {
  fs::path room = Model("room.obj", import_fixtures::BoxRoomObj());
  // The shipped pictures are missing: the import fails once it has made
  // the folders.
  fs::create_directory(dir_ / "no-install");
  // Neither level exists yet, so the importer has to make both on the way to its data folder, and
  // has to remove both again when it fails.
  fs::path deep = dir_ / "new" / "deeper";
  auto run = Import({room.string(), deep.string()}, dir_ / "no-install");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(fs::exists(dir_ / "new")) << "every folder it made is gone";

  // A folder that was there stays, with what it held; only data/ goes.
  fs::create_directory(out_);
  WriteFile(out_ / "notes.txt", "mine");
  run = Import({room.string(), out_.string()}, dir_ / "no-install");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Entries(out_), std::vector<std::string>{"notes.txt"});
}

TEST_F(ImportFailureTest, ShippedPicturesThatCannotBeFoundAreNamed) {
  fs::path room = Model("room.obj", import_fixtures::BoxRoomObj());
  fs::create_directory(dir_ / "no-install");
  auto run = Import({room.string(), out_.string()}, dir_ / "no-install");
  // The line must name the picture that is missing and also the folder that was searched for it.
  ExpectFailure(run, "ODD.BMP", "no-install");
  EXPECT_FALSE(fs::exists(out_ / "data" / "world.txt"));
}

TEST_F(ImportFailureTest, TheBuiltToolFindsItsPicturesWhereTheInstallPutsThem) {
  // Here the folder is worked out from where the built tool lies, not handed in as in the tests
  // with no-install. Comparing whole files shows that the pictures there are the source tree's
  // own.
  fs::path shipped = quorvale_import::ShippedPicturesFor(QUORVALE_IMPORT_TOOL_DIR);
  for (const char* picture : quorvale_import::kPictures)
    EXPECT_EQ(ReadFile(shipped / picture),
              ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "data" / picture))
        << shipped;
}

// The import runs in a child whose files may not grow past a few
// kilobytes, so the world's write fails half way.
int ImportWithSmallFiles(const std::vector<std::string>& args) {
  // The size limit and the ignored signal hold for a whole process. Set in a child they end with
  // it; set here they would also cut short the files of later tests.
  pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
    rlimit limit{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
    // _exit skips the exit handlers and does not flush the stdio buffers copied from the parent,
    // which could otherwise print the test's pending output twice.
    _exit(Import(args).status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal gives -1, so a crash cannot pass for the importer's own status 1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ImportFailureTest, AWriteThatFailsHalfWayLeavesNoHalfFile) {
  // The grid has to be big enough for its world text to pass 8192 bytes. With a smaller one the
  // write would succeed and the import would return 0.
  fs::path model = Model("ripples.obj", import_fixtures::RippledGridObj(30, 30));
  // The pictures are there already, so only the world's write can fail.
  fs::create_directories(out_ / "data");
  for (const char* picture : quorvale_import::kPictures)
    WriteFile(out_ / "data" / picture, ReadFile(fs::path(QUORVALE_SOURCE_DIR) / "data" / picture));
  EXPECT_EQ(ImportWithSmallFiles({model.string(), out_.string()}), 1);
  // The full listing rules out a temporary file left behind as well as a partial world.txt.
  EXPECT_EQ(Entries(out_ / "data"), (std::vector<std::string>{"LIGHTS.BMP", "ODD.BMP"}));

  // And with --force the old world stays whole.
  WriteFile(out_ / "data" / "world.txt", "NUMPOLLIES 0\n");
  EXPECT_EQ(ImportWithSmallFiles({"--force", model.string(), out_.string()}), 1);
  // The old world survives only if the new one is not written straight over it: opening it for
  // writing would already have emptied it.
  EXPECT_EQ(ReadFile(out_ / "data" / "world.txt"), "NUMPOLLIES 0\n");
  EXPECT_EQ(Entries(out_ / "data"),
            (std::vector<std::string>{"LIGHTS.BMP", "ODD.BMP", "world.txt"}));
}

TEST_F(ImportFailureTest, CommandLinesThatCannotBeUsed) {
  // The model is a real one, so a refusal below comes from the arguments and not from a file that
  // cannot be read.
  fs::path room = Model("room.obj", import_fixtures::BoxRoomObj());
  const std::string m = room.string();
  // Values are tried both as a separate argument and after "=". The limits are tested from just
  // outside: 0 and 32768 against a range of 1 to 32767. "inf" is refused although C's number
  // parsing accepts it, and "1,5" because a comma is no decimal point here.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{}, "no model given"},
      {{m, "a", "b"}, "at most one folder"},
      {{"--scale", "0", m}, "--scale needs a number above 0"},
      {{"--scale", "1,5", m}, "--scale needs a number above 0, not \"1,5\""},
      {{"--scale", "inf", m}, "--scale needs"},
      {{"--offset", "1,2", m}, "--offset needs three numbers"},
      {{"--offset=1,2,3,4", m}, "--offset needs three numbers"},
      {{"--offset", "1,,3", m}, "--offset needs three numbers"},
      {{"--max-triangles", "32768", m}, "from 1 to 32767"},
      {{"--max-triangles", "0", m}, "from 1 to 32767"},
      {{"--as-is", "--scale", "2", m}, "--as-is goes with neither"},
      {{"--up", "w", m}, "--up needs one of x, y, z"},
      {{"--real-size", "--scale", "2", m}, "give one"},
      {{"--picture=", m}, "--picture needs a file"},
      {{"--bogus", m}, "unknown option \"--bogus\""},
      {{"-x", m}, "unknown option \"-x\""},
      {{"--force=yes", m}, "--force takes no value"},
      {{m, "--scale"}, "--scale needs a value"},
  };
  for (const auto& c : cases) {
    auto run = Import(c.args);
    SCOPED_TRACE(c.says);
    // Status 2 sets a command line that cannot be used apart from an import that failed, which
    // gives 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  // Apart from the case with two folders, no command names an output folder, so the check is for
  // one called after room.obj.
  EXPECT_FALSE(fs::exists(dir_ / "room"));
}

TEST_F(ImportFailureTest, ModelsThatLoadElsewhereLoadHere) {
  // An animation with a channel of no keys: Assimp's check of the scene
  // refuses it, but the world never uses animation.
  fs::path animated = Model("moving.gltf", import_fixtures::AnimatedGltf());
  auto run = Import({"--as-is", animated.string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  // Status 0 alone would not show that the mesh came through; its one triangle must be in the
  // world.
  EXPECT_EQ(import_fixtures::LoadWorldIn(out_).size(), 1u);
}

TEST_F(ImportFailureTest, KnownCausesComeFirstInPlainWords) {
  // Cut before its first "f 1", the OBJ still reads as a valid file that merely has no faces. The
  // glTF cut at half its length is broken JSON, so the two cuts lead to different messages.
  const std::string room = import_fixtures::BoxRoomObj();
  const std::string gltf = import_fixtures::TransformedGltf();
  struct Case {
    const char* name;
    std::string bytes;
    // Texts ending in "(Assimp: " stop where the library's own words begin, so those are not
    // pinned. For cut.stl just the name in front is checked.
    const char* says;
  } cases[] = {
      {"empty.obj", "", "empty.obj: the file is empty"},
      {"empty.gltf", "", "empty.gltf: the file is empty"},
      {"cut.obj", room.substr(0, room.find("f 1")), "cut.obj: the model has no faces (a file cut short says this too)"},
      {"cut.gltf", gltf.substr(0, gltf.size() / 2), "cut.gltf: the file does not read as its kind: cut short or damaged (Assimp: "},
      {"cut.stl", "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvert", "cut.stl: "},
      {"noise.qqq", "\x01\x02 nothing", "noise.qqq: not a model format the importer knows (Assimp: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written even when the bytes are empty, since an empty file is the case itself here. In
    // ModelsThatCannotBeImported empty bytes mean that no file is made.
    WriteFile(dir_ / c.name, c.bytes);
    auto run = Import({(dir_ / c.name).string(), out_.string()});
    ExpectFailure(run, c.name, c.says);
    EXPECT_FALSE(fs::exists(out_));
  }
}

TEST_F(ImportFailureTest, AModelWhoseNameLooksLikeAnOptionFollowsTwoDashes) {
  fs::path model = Model("-odd.ply", import_fixtures::TexturedPly());
  // After "--" both names are taken literally, the folder "--out" as well as the model. Both are
  // relative, so the test relies on the scratch folder being the working folder.
  auto run = Import({"--as-is", "--", "-odd.ply", "--out"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(import_fixtures::LoadWorldIn(dir_ / "--out").size(), 3u);
}

TEST_F(ImportFailureTest, LongNamesAreCutWholeCharactersAtATime) {
  std::string name;
  // The name comes to 400 bytes, 404 with its ending, which is far more than the line may show.
  for (int i = 0; i < 200; ++i) name += "\xc3\xa9";  // U+00E9, two bytes each
  auto run = Import({(dir_ / (name + ".obj")).string(), out_.string()});
  EXPECT_EQ(run.status, 1);
  std::size_t dots = run.err.find("...");
  ASSERT_NE(dots, std::string::npos) << run.err;
  // Before the cut: whole two-byte characters only.
  std::size_t start = run.err.find("\xc3\xa9");
  ASSERT_NE(start, std::string::npos);
  // From the first such character to the dots the distance must be even, since an odd one would
  // mean a character cut in half.
  EXPECT_EQ((dots - start) % 2, 0u);
  // The last two bytes before the dots begin with the lead byte, so they form one whole character.
  EXPECT_EQ(run.err[dots - 2], '\xc3');
  // The name alone is longer than this bound, so a line that was not cut fails here.
  EXPECT_LT(run.err.size(), 300u);
}

// A file name is bytes: those that are not UTF-8 reach neither the
// terminal nor the world file raw, but as \xHH; valid UTF-8 stays as it is.
TEST_F(ImportFailureTest, BytesOfANameThatAreNotUtf8AreEscaped) {
  // Each byte of a bad sequence is escaped by itself. ED A0 80 has the shape of a three-byte
  // character but encodes the surrogate U+D800, which UTF-8 forbids, so it shows as three escapes.
  // The last case is valid and must come out unchanged.
  const struct {
    std::string name, shown;
  } cases[] = {
      {"bad\xff\xfename", "bad\\xFF\\xFEname"},
      {"cut\xc3", "cut\\xC3"},                      // a sequence cut short
      {"overlong\xc0\xaf", "overlong\\xC0\\xAF"},    // "/" written in two bytes
      {"surrogate\xed\xa0\x80", "surrogate\\xED\\xA0\\x80"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // café €
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    fs::path model = Model(c.name + ".obj", import_fixtures::BoxObj(1, 1, 1));
    auto run = Import({"--as-is", model.string(), out_.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // The output must start with the escaped path; the box's six sides of two triangles make the
    // 12.
    EXPECT_EQ(run.out.rfind((dir_ / (c.shown + ".obj")).string() + ": 12 triangles", 0), 0u)
        << run.out;
    // The world file names the model without its folder, in the same escaped form.
    EXPECT_NE(ReadFile(out_ / "data" / "world.txt").find("from " + c.shown + ".obj\n"),
              std::string::npos);
    // Without this the next case would find a world already there and be refused, as no --force is
    // given.
    fs::remove_all(out_);
    // A failure's line the same.
    fs::remove(model);
    // The model is gone by now, so the name reaches the error line through the failure to open it.
    run = Import({model.string(), out_.string()});
    EXPECT_EQ(run.err, "quorvale-import: " + (dir_ / (c.shown + ".obj")).string() +
                           ": No such file or directory\n");
  }
}

TEST_F(ImportFailureTest, HelpAndVersion) {
  for (const char* ask : {"--help", "-h"}) {
    // No model is given, yet the status is 0: asking for help is not the error that an empty
    // command line is.
    auto help = Import({ask});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: quorvale-import [OPTION]... MODEL [FOLDER]\n", 0), 0u);
  }
  auto help = Import({"--help"});
  for (const char* option : {"--up", "--real-size", "--scale", "--offset", "--as-is", "--floor",
                             "--no-floor", "--picture", "--max-triangles", "--force"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  auto version = Import({"--version"});
  EXPECT_EQ(version.status, 0);
  // The whole output is compared, so the version line must stand alone. QUORVALE_VERSION has to be
  // a string literal for the pieces to join.
  EXPECT_EQ(version.out, "quorvale-import " QUORVALE_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

}  // namespace
