// Models made to hurt the reader: endless or deep nesting, files that
// block, claims of gigabytes, and paths out of the model's folder; and the
// reader's process itself: its limits, its output, its end. Each
// ends in one line naming the model and status 1, and nothing is written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "import_error.h"

#include "model_fixtures.h"
#include "reader_child.h"
#include "support/work_dir.h"

namespace {

namespace fs = std::filesystem;
using import_fixtures::Import;
using import_fixtures::WriteFile;

class ImportHostileTest : public ::testing::Test {
 protected:
  // `model` fails in one line that names it and says `why`; nothing is made.
  void ExpectRefused(const fs::path& model, const std::string& why) {
    auto run = Import({model.string(), out_.string()});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("quorvale-import: " + model.string() + ": ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(why), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out_)) << "nothing is written";
  }
  fs::path Model(const std::string& name, const std::string& bytes) {
    WriteFile(dir_ / name, bytes);
    return dir_ / name;
  }
  testing_support::ScopedWorkDir work_{"import-hostile"};
  const fs::path& dir_ = work_.Path();
  const fs::path out_ = dir_ / "out";
};

TEST_F(ImportHostileTest, EndlessNestingCrashesOnlyTheReader) {
  ExpectRefused(Model("self.dae", import_fixtures::SelfInstancingCollada()),
                "could not be read: the reader crashed");
}

TEST_F(ImportHostileTest, ADeepNodeChainIsReadOnTheReadersOwnStack) {
  // 30,000 nodes deep overflows the usual 8 MiB stack inside Assimp; the
  // reader's is larger, and were it not, the crash would be the child's.
  fs::path model = Model("deep.gltf", import_fixtures::DeepGltf(30000));
  auto run = Import({"--as-is", model.string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(import_fixtures::LoadWorldIn(out_).size(), 1u);
}

// A build with AddressSanitizer cannot bound the reader's memory (see
// reader_child.h), so the cases that need the bound exist only elsewhere.
#if QUORVALE_READER_BOUNDS_MEMORY
TEST_F(ImportHostileTest, BillionsOfInstancesRunOutOfTheMemoryAllowed) {
  // 2^30 triangles from 3 KB: refused before the machine's memory is.
  auto run = Import({Model("doubling.dae", import_fixtures::DoublingCollada(30)).string(),
                     out_.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("could not be read: the reader ran out of the memory allowed (2 GiB)"),
            std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(out_));
}

// 2^24 primitives from a few hundred bytes of glTF, as triangles and as a
// strip: the memory allowed runs out, and that is what is said.
TEST_F(ImportHostileTest, MillionsOfPrimitivesFromAFewBytesRunOutOfTheMemoryAllowed) {
  const struct {
    const char* what;
    int mode;
    std::uint64_t count;
    bool indexed;
  } cases[] = {
      {"indexed triangles", 4, 3ull << 24, true},
      {"a strip", 5, (1ull << 24) + 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(Model("many.gltf", import_fixtures::SparseGltf(c.mode, c.count, c.indexed)),
                  ": could not be read: the reader ran out of the memory allowed (2 GiB)");
  }
}

// 2^24 triangles in a 3MF package of 1.6 MB, 570 MB of XML unpacked: its
// parser's malloc fails without a word, and Assimp then finds the scene
// broken ("Validation failed: A node of the scene-graph is nullptr"). It
// is the memory that ran out, and that is what is said.
TEST_F(ImportHostileTest, AParserThatRunsOutUnseenIsStillOutOfMemory) {
  auto run = Import({"--as-is", Model("few.3mf", import_fixtures::ManyTriangles3mf(4096)).string(),
                     out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(import_fixtures::LoadWorldIn(out_).size(), 1u) << "the same triangle, once";
  fs::remove_all(out_);
  ExpectRefused(Model("many.3mf", import_fixtures::ManyTriangles3mf(1u << 24)),
                ": could not be read: the reader ran out of the memory allowed (2 GiB)");
}

// More triangles than the importer holds, where the memory allows them:
// refused in words that name the model.
TEST_F(ImportHostileTest, MoreTrianglesThanTheImporterHoldsAreRefusedByName) {
  ExpectRefused(Model("many.gltf", import_fixtures::SparseGltf(4, 3ull * 11'000'000, true)),
                ": more than 10000000 triangles, too many to import");
}
#endif

TEST_F(ImportHostileTest, AnArchiveIsBoundedAsWhatItHolds) {
  // The same doubling COLLADA inside a .zae: unpacked by Assimp in the
  // reader, under the same limit.
  using import_fixtures::DoublingCollada;
  using import_fixtures::StoredZip;
  fs::path small = Model("one.zae", StoredZip("model.dae", DoublingCollada(1)));
  auto run = Import({"--as-is", small.string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(import_fixtures::LoadWorldIn(out_).size(), 2u) << "an archive is read";
#if QUORVALE_READER_BOUNDS_MEMORY
  fs::remove_all(out_);
  ExpectRefused(Model("doubling.zae", StoredZip("model.dae", DoublingCollada(30))),
                "could not be read: the reader ran out of the memory allowed (2 GiB)");
#endif
}

#if QUORVALE_READER_BOUNDS_MEMORY
TEST_F(ImportHostileTest, AChunkLengthOfGigabytesIsRefused) {
  fs::path model = Model("huge.glb", import_fixtures::GlbWithHugeJsonLength());
  auto run = Import({model.string(), out_.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("quorvale-import: " + model.string() + ": ", 0), 0u) << run.err;
  EXPECT_TRUE(run.err.find("cut short or damaged") != std::string::npos ||
              run.err.find("ran out of the memory allowed") != std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(out_));
}
#endif

TEST_F(ImportHostileTest, FilesANameLeadsToThatWouldBlockAreNotOpened) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo.bin").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir_ / "fifo.mtl").c_str(), 0600), 0);
  // No writer ever comes: an open that waited would hang the test.
  ExpectRefused(Model("fifo.gltf", import_fixtures::GltfWithBufferUri("fifo.bin")),
                "a file it names is not read, fifo.bin: not a regular file");
  // The material library is left out; the faces still make a world.
  fs::path obj = Model("fifo.obj", "mtllib fifo.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  auto run = Import({obj.string(), out_.string()});
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(ImportHostileTest, PathsOutOfTheModelsFolderAreNotFollowed) {
  // The secret is a valid buffer: were it read, the world would hold its
  // triangle.
  fs::create_directory(dir_ / "model");
  WriteFile(dir_ / "secret.bin", import_fixtures::TriangleBuffer());
  fs::create_symlink(dir_ / "secret.bin", dir_ / "model" / "link.bin");
  const std::pair<std::string, const char*> uris[] = {
      {"../secret.bin", "../secret.bin: outside the model's folder"},
      {"../../../../../../.." + (dir_ / "secret.bin").string(), "outside the model's folder"},
      {"link.bin", "link.bin: outside the model's folder"},
      // Assimp joins it to the folder, where there is no such file.
      {(dir_ / "secret.bin").string(), "could not open referenced file"},
  };
  for (const auto& [uri, why] : uris) {
    SCOPED_TRACE(uri);
    WriteFile(dir_ / "model" / "m.gltf", import_fixtures::GltfWithBufferUri(uri));
    ExpectRefused(dir_ / "model" / "m.gltf", why);
  }
  // The same buffer inside the folder is read.
  WriteFile(dir_ / "model" / "inside.bin", import_fixtures::TriangleBuffer());
  WriteFile(dir_ / "model" / "m.gltf", import_fixtures::GltfWithBufferUri("inside.bin"));
  auto run = Import({"--as-is", (dir_ / "model" / "m.gltf").string(), out_.string()});
  EXPECT_EQ(run.status, 0) << run.err;
}

// A model read without files it names that were refused (the meshes of a
// scene, a material library) says which and why; one that then holds no
// faces says it too.
TEST_F(ImportHostileTest, FilesNotReadAreNamed) {
  fs::create_directory(dir_ / "model");
  WriteFile(dir_ / "secret.mtl", "newmtl x\n");
  ASSERT_EQ(::mkfifo((dir_ / "model" / "fifo.mtl").c_str(), 0600), 0);
  const std::string names = "mtllib ../secret.mtl\nmtllib fifo.mtl\n";
  WriteFile(dir_ / "model" / "m.obj", names + "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  auto run = Import({"--as-is", (dir_ / "model" / "m.obj").string(), out_.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("; not read, as refused: ../secret.mtl: outside the model's folder; "),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("fifo.mtl: not a regular file"), std::string::npos) << run.out;
  // Without faces of its own the model cannot be read, and the files
  // refused are the first thing said.
  fs::remove_all(out_);
  WriteFile(dir_ / "model" / "m.obj", names + "v 0 0 0\n");
  ExpectRefused(dir_ / "model" / "m.obj",
                ": files it names are not read, ../secret.mtl: outside the model's folder; ");
  ExpectRefused(dir_ / "model" / "m.obj", "fifo.mtl: not a regular file");
}

// An Irrlicht scene names its meshes: each refused one is named with why,
// as a material library is, and one that is there but left unread by
// Assimp's reader of scenes is named with what to do.
TEST_F(ImportHostileTest, TheMeshesOfASceneNotReadAreNamed) {
  fs::create_directory(dir_ / "scene");
  const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  WriteFile(dir_ / "secret.obj", triangle);
  WriteFile(dir_ / "scene" / "part.obj", triangle);
  fs::create_symlink(dir_ / "secret.obj", dir_ / "scene" / "link.obj");
  ASSERT_EQ(::mkfifo((dir_ / "scene" / "fifo.obj").c_str(), 0600), 0);
  fs::create_directory(dir_ / "scene" / "folder.obj");
  // Past the 1 GiB a file may hold, without the disk: a hole.
  WriteFile(dir_ / "scene" / "huge.obj", triangle);
  fs::resize_file(dir_ / "scene" / "huge.obj", (1ull << 30) + 1);
  const struct {
    const char* mesh;
    const char* says;
  } cases[] = {
      {"../secret.obj", "a file it names is not read, ../secret.obj: outside the model's folder"},
      {"link.obj", "a file it names is not read, link.obj: outside the model's folder"},
      {"fifo.obj", "a file it names is not read, fifo.obj: not a regular file"},
      {"folder.obj", "a file it names is not read, folder.obj: not a regular file"},
      {"huge.obj", "a file it names is not read, huge.obj: larger than 1024 MiB"},
      {"gone.obj", "not found: gone.obj"},
      {"part.obj", "Assimp's reader of Irrlicht scenes loads none of the meshes a scene names; "
                   "import it on its own: part.obj"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mesh);
    const fs::path scene = dir_ / "scene" / "m.irr";
    WriteFile(scene, import_fixtures::IrrlichtScene({c.mesh}));
    ExpectRefused(scene, std::string(": the scene has no faces of its own; ") + c.says);
  }
  // All at once: the refused ones first, a few, then what is there.
  const fs::path scene = dir_ / "scene" / "all.irr";
  WriteFile(scene, import_fixtures::IrrlichtScene({"../secret.obj", "part.obj", "link.obj",
                                                   "fifo.obj", "huge.obj", "part.obj"}));
  ExpectRefused(scene,
                ": the scene has no faces of its own; files it names are not read, ../secret.obj: "
                "outside the model's folder; link.obj: outside the model's folder; fifo.obj: not "
                "a regular file and 1 more; Assimp's reader of Irrlicht scenes loads none of the "
                "meshes a scene names; import it on its own: part.obj\n");
}

// A model reached through a link, to the file or to its folder, is read
// in the folder the link leads to, where the files it names lie; a link in
// that folder that leads out of it is still refused.
TEST_F(ImportHostileTest, AModelReachedThroughALinkIsReadInTheFolderItLeadsTo) {
  fs::create_directories(dir_ / "models" / "kept");
  fs::create_directory(dir_ / "links");
  WriteFile(dir_ / "models" / "kept" / "inside.bin", import_fixtures::TriangleBuffer());
  WriteFile(dir_ / "models" / "kept" / "m.gltf", import_fixtures::GltfWithBufferUri("inside.bin"));
  fs::create_symlink(dir_ / "models" / "kept" / "m.gltf", dir_ / "links" / "absolute.gltf");
  fs::create_symlink("../models/kept/m.gltf", dir_ / "links" / "relative.gltf");
  fs::create_directory_symlink(dir_ / "models" / "kept", dir_ / "links" / "folder");
  fs::create_symlink("absolute.gltf", dir_ / "links" / "chain.gltf");
  for (const char* name : {"absolute.gltf", "relative.gltf", "folder/m.gltf", "chain.gltf"}) {
    SCOPED_TRACE(name);
    const fs::path model = dir_ / "links" / name;
    auto run = Import({"--as-is", model.string(), out_.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind(model.string() + ": 1 triangle written", 0), 0u) << run.out;
    EXPECT_EQ(import_fixtures::LoadWorldIn(out_).size(), 1u);
    fs::remove_all(out_);
  }
  // The buffer the model names is itself a link out of the folder.
  WriteFile(dir_ / "secret.bin", import_fixtures::TriangleBuffer());
  fs::create_symlink(dir_ / "secret.bin", dir_ / "models" / "kept" / "out.bin");
  WriteFile(dir_ / "models" / "kept" / "m.gltf", import_fixtures::GltfWithBufferUri("out.bin"));
  ExpectRefused(dir_ / "links" / "absolute.gltf", "out.bin: outside the model's folder");
}

// The limits themselves, on work that breaks each of them.
TEST(ReaderChildTest, EachLimitEndsInItsOwnWords) {
  using quorvale_import::ChildLimits;
  using quorvale_import::RunInChild;
  // Each case meets only its own limit: on a busy machine a spinning child
  // may take many seconds to use one of processor time.
  ChildLimits cpu, wall, small;
  cpu.cpuSeconds = 1;
  wall.wallSeconds = 2;
  struct Case {
    const char* what;
    ChildLimits limits;
    std::function<int(int)> work;
    const char* says;
  } cases[] = {
      {"spins", cpu, [](int) {
         volatile unsigned long turns = 0;
         for (;;) turns = turns + 1;
         return 0;
       },
       "the reader took longer than 1 s of processor time"},
      {"waits", wall, [](int) { ::pause(); return 0; }, "the reader took longer than 2 s"},
      // A sanitizer build reports the crash by status, not by signal.
      {"crashes", small, [](int) { ::raise(SIGSEGV); return 0; }, "the reader crashed ("},
      // As the kernel's out-of-memory killer ends it: no time limit was met.
      {"is killed", small, [](int) { ::raise(SIGKILL); return 0; },
       "the reader was killed from outside (SIGKILL)"},
      {"gives up", small, [](int) { return 5; }, "the reader failed"},
      {"says too much", small, [](int fd) { std::string s(4096, 'x'); return ::write(fd, s.data(), s.size()) > 0 ? 0 : 1; },
       "the reader gave more than a model can hold"},
      // std::terminate with a failed allocation in hand, as when one fails
      // in a destructor: the memory ran out, whatever the library did.
      {"runs out where it may not throw", small, [](int) {
         try {
           throw std::bad_alloc();
         } catch (...) {
           std::terminate();
         }
         return 0;
       },
       "the reader ran out of the memory allowed"},
      {"opens too much", small, [](int) {
         for (int i = 0; i < 100; ++i)
           if (::open("/dev/null", O_RDONLY) < 0) return 1;
         return 0;
       }, "the reader failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      RunInChild("m.obj", c.limits, 100, c.work);
      ADD_FAILURE() << "no error";
    } catch (const quorvale_import::ImportError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("m.obj: could not be read: ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  if (quorvale_import::kAddressSpaceBounded) {
    try {
      RunInChild("m.obj", ChildLimits{}, 100, [](int) {
        // Touched a page at a time, so the memory is really taken.
        std::vector<volatile char*> hold;
        for (;;) {
          volatile char* block = new char[64 << 20];
          for (std::size_t i = 0; i < (64u << 20); i += 4096) block[i] = 1;
          hold.push_back(block);
        }
        return 0;
      });
      ADD_FAILURE() << "no error";
    } catch (const quorvale_import::ImportError& e) {
      EXPECT_NE(std::string(e.what()).find("ran out of the memory allowed (2 GiB)"),
                std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(RunInChild("m.obj", small, 100, [](int fd) { return ::write(fd, "ok", 2) == 2 ? 0 : 1; }),
            "ok");
}

#if QUORVALE_READER_BOUNDS_MEMORY
// A call deeper than any before it, with a frame the optimiser keeps.
[[gnu::noinline]] int Deep(int levels) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(levels);
  return levels == 0 ? frame[0] : Deep(levels - 1) + frame[0];
}

// Where what is taken goes, so the compiler can leave no allocation out.
void* volatile kept = nullptr;

// Taken until the address space has no room for one more block; each
// block is only reserved, not touched.
void FillAddressSpace() {
  for (;;) {
    void* block = std::malloc(64 << 10);
    if (block == nullptr) return;
    kept = block;
  }
}

// What ends a reader whose memory ran out is not always a failed
// allocation it reports: a library that goes on without what it asked
// for, one that aborts, or a stack that cannot grow into an address space
// already full all end in a signal. Each is the memory allowed running
// out; the same signals with memory to spare are the crashes they are.
TEST(ReaderChildTest, ACrashOnceTheMemoryRanOutIsTheMemory) {
  using quorvale_import::ChildLimits;
  using quorvale_import::RunInChild;
  ChildLimits limits;
  limits.addressSpaceBytes = 1ull << 30;
  const auto runOut = [] {
    try {
      for (;;) kept = new char[1 << 20];
    } catch (const std::bad_alloc&) {
    }
  };
  struct Case {
    const char* what;
    std::function<int(int)> work;
    const char* says;
  } cases[] = {
      {"crashes after an allocation failed", [&](int) { runOut(); ::raise(SIGSEGV); return 0; },
       "the reader ran out of the memory allowed (1 GiB)"},
      {"aborts after an allocation failed", [&](int) { runOut(); std::abort(); return 0; },
       "the reader ran out of the memory allowed (1 GiB)"},
      {"gives up after an allocation failed", [&](int) { runOut(); return 1; },
       "the reader ran out of the memory allowed (1 GiB)"},
      {"grows its stack into a full address space", [](int) { FillAddressSpace(); return Deep(1 << 20); },
       "the reader ran out of the memory allowed (1 GiB)"},
      {"overflows its stack", [](int) { return Deep(1 << 20); }, "the reader crashed (SIGSEGV)"},
      {"aborts", [](int) { std::abort(); return 0; }, "the reader crashed (SIGABRT)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      RunInChild("m.obj", limits, 100, c.work);
      ADD_FAILURE() << "no error";
    } catch (const quorvale_import::ImportError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("m.obj: could not be read: ", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Under a lower limit of the user's own (ulimit -v), which the reader
// cannot raise, that lower limit is the memory allowed, and is said.
TEST(ReaderChildTest, AUsersLowerMemoryLimitIsTheOneSaid) {
  int said[2];
  ASSERT_EQ(::pipe(said), 0);
  const pid_t importer = ::fork();
  ASSERT_GE(importer, 0);
  if (importer == 0) {
    ::close(said[0]);
    const rlimit lower{768ull << 20, 768ull << 20};
    std::string what = "the limit was not lowered";
    if (::setrlimit(RLIMIT_AS, &lower) == 0) {
      try {
        quorvale_import::RunInChild("m.obj", {}, 100, [](int) {
          for (;;) kept = new char[1 << 20];
          return 0;
        });
        what = "no error";
      } catch (const quorvale_import::ImportError& e) {
        what = e.what();
      }
    }
    const bool written = ::write(said[1], what.data(), what.size()) == static_cast<ssize_t>(what.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(said[1]);
  std::string what(512, '\0');
  const ssize_t n = ::read(said[0], what.data(), what.size());
  what.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  ::close(said[0]);
  ::waitpid(importer, nullptr, 0);
  EXPECT_EQ(what, "m.obj: could not be read: the reader ran out of the memory allowed (768 MiB)");
}
#endif

// What a library prints in the reader reaches neither of the importer's
// own streams: standard output holds the importer's one line, standard
// error its one message.
TEST(ReaderChildTest, WhatTheReaderPrintsIsNotShown) {
  std::fflush(nullptr);
  const fs::path caught = fs::temp_directory_path() / ("reader-prints-" + std::to_string(::getpid()));
  const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  const int out = ::dup(STDOUT_FILENO), err = ::dup(STDERR_FILENO);
  ::dup2(file, STDOUT_FILENO);
  ::dup2(file, STDERR_FILENO);
  std::string reply;
  try {
    reply = quorvale_import::RunInChild("m.obj", {}, 100, [](int fd) {
      std::printf("printed on standard output\n");
      std::fprintf(stderr, "printed on standard error\n");
      std::cerr << "and through std::cerr" << std::endl;
      std::fflush(nullptr);
      return ::write(fd, "ok", 2) == 2 ? 0 : 1;
    });
  } catch (const quorvale_import::ImportError& e) {
    reply = e.what();
  }
  std::fflush(nullptr);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ::close(out);
  ::close(err);
  ::close(file);
  EXPECT_EQ(reply, "ok");
  EXPECT_EQ(import_fixtures::ReadFile(caught), "");
  fs::remove(caught);
}

// The reader ends with the importer that started it, even one killed
// outright, instead of reading on for a world nobody will write.
TEST(ReaderChildTest, TheReaderEndsWithItsImporter) {
  int pids[2];
  ASSERT_EQ(::pipe(pids), 0);
  const pid_t importer = ::fork();
  ASSERT_GE(importer, 0);
  if (importer == 0) {
    ::close(pids[0]);
    try {
      quorvale_import::RunInChild("m.obj", {}, 100, [&](int) {
        const pid_t self = ::getpid();
        if (::write(pids[1], &self, sizeof self) != sizeof self) return 1;
        for (;;) ::pause();
        return 0;
      });
    } catch (...) {
    }
    ::_exit(0);
  }
  ::close(pids[1]);
  pid_t reader = 0;
  ASSERT_EQ(::read(pids[0], &reader, sizeof reader), static_cast<ssize_t>(sizeof reader));
  ::close(pids[0]);
  ASSERT_EQ(::kill(reader, 0), 0) << "the reader runs";
  ::kill(importer, SIGKILL);
  ::waitpid(importer, nullptr, 0);
  // The reader is the importer's child, so it is reparented and reaped by
  // whoever adopts it: only whether the process is gone is seen here.
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    std::ifstream stat("/proc/" + std::to_string(reader) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Gone, or a zombie waiting for its new parent.
    const std::size_t close = line.rfind(')');
    gone = !stat || (close != std::string::npos && line.compare(close + 2, 1, "Z") == 0);
    if (!gone) ::usleep(10000);
  }
  EXPECT_TRUE(gone) << "the reader " << reader << " still runs";
  if (!gone) ::kill(reader, SIGKILL);
}

}  // namespace
