// The driver's shader cache is turned off for this process when its folder
// cannot hold it, and left alone otherwise: the folder as Mesa finds it
// from its variables, the nearest folder that exists, and the room there.
#include "host/posix/shader_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "support/work_dir.h"

namespace {

const char* const kVariables[] = {"MESA_SHADER_CACHE_DISABLE", "MESA_GLSL_CACHE_DISABLE",
                                  "MESA_SHADER_CACHE_DIR",     "MESA_GLSL_CACHE_DIR",
                                  "XDG_CACHE_HOME",            "HOME"};

// Each test sets the variables it names and no others; all come back after.
class ShaderCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables)
      unset_.push_back(std::make_unique<testing_support::ScopedEnv>(name, std::nullopt));
  }
  static bool Off() {
    const char* a = std::getenv("MESA_SHADER_CACHE_DISABLE");
    const char* b = std::getenv("MESA_GLSL_CACHE_DISABLE");
    return a != nullptr && std::string(a) == "true" && b != nullptr && std::string(b) == "true";
  }
  std::vector<std::unique_ptr<testing_support::ScopedEnv>> unset_;
  testing_support::ScopedWorkDir work_{"shader-cache"};
};

TEST_F(ShaderCacheTest, TheFolderIsFoundAsTheDriverFindsIt) {
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(host::ShaderCacheFolder(), "/home/someone/.cache/mesa_shader_cache");
  ::setenv("XDG_CACHE_HOME", "/caches", 1);
  EXPECT_EQ(host::ShaderCacheFolder(), "/caches/mesa_shader_cache");
  ::setenv("MESA_GLSL_CACHE_DIR", "/old", 1);
  EXPECT_EQ(host::ShaderCacheFolder(), "/old");
  ::setenv("MESA_SHADER_CACHE_DIR", "/new", 1);
  EXPECT_EQ(host::ShaderCacheFolder(), "/new");
  ::setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
  EXPECT_EQ(host::ShaderCacheFolder(), "/new");
  ::setenv("MESA_SHADER_CACHE_DISABLE", "1", 1);
  EXPECT_EQ(host::ShaderCacheFolder(), "");
}

TEST_F(ShaderCacheTest, ACacheWithRoomIsLeftAlone) {
  ::setenv("XDG_CACHE_HOME", (work_.Path() / "not" / "made" / "yet").c_str(), 1);
  EXPECT_EQ(host::TurnOffShaderCacheWithoutRoom(1), "");
  EXPECT_EQ(std::getenv("MESA_SHADER_CACHE_DISABLE"), nullptr);
  EXPECT_EQ(std::getenv("MESA_GLSL_CACHE_DISABLE"), nullptr);
}

// No room is asked of the real file system as more room than any has.
TEST_F(ShaderCacheTest, ACacheWithoutRoomIsTurnedOffSayingWhere) {
  const std::string folder = work_.Path().string();
  ::setenv("XDG_CACHE_HOME", (folder + "/made/later").c_str(), 1);
  const std::string said = host::TurnOffShaderCacheWithoutRoom(UINT64_MAX);
  EXPECT_TRUE(Off());
  EXPECT_EQ(said.rfind("the shader cache is off for this run, as " + folder + " has no room (", 0),
            0u)
      << said;
  EXPECT_NE(said.find(" free); nothing else changes, only shaders are compiled anew"),
            std::string::npos)
      << said;
}

TEST_F(ShaderCacheTest, ACacheThatCannotBeMadeIsTurnedOff) {
  // A file stands where a folder on the way should.
  const std::string file = (work_.Path() / "a-file").string();
  std::ofstream(file) << "not a folder";
  ::setenv("MESA_SHADER_CACHE_DIR", (file + "/cache").c_str(), 1);
  EXPECT_EQ(host::TurnOffShaderCacheWithoutRoom(1),
            "the shader cache is off for this run, as " + file +
                " cannot be written; nothing else changes, only shaders are compiled anew");
  EXPECT_TRUE(Off());
}

TEST_F(ShaderCacheTest, ACacheTurnedOffAlreadyIsLeftAlone) {
  ::setenv("MESA_GLSL_CACHE_DISABLE", "yes", 1);
  ::setenv("XDG_CACHE_HOME", work_.Path().c_str(), 1);
  EXPECT_EQ(host::TurnOffShaderCacheWithoutRoom(UINT64_MAX), "");
  EXPECT_EQ(std::getenv("MESA_SHADER_CACHE_DISABLE"), nullptr);
}

}  // namespace
