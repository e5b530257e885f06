// Which SDL video drivers the host tries, and which window system a driver
// gets, from the environment alone (no display is opened).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <typeinfo>

#include "host/sdl/window_system.h"

namespace {

using host::sdl::DriverOrder;
using host::sdl::WindowSystem;
using host::sdl::WindowSystemFor;

// Sets (or, with nullopt, unsets) an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(WindowSystem, DriversAreTriedForEveryDisplayNamedXFirst) {
  struct Case {
    std::optional<std::string> display, wayland;
    std::string order;
  };
  const Case cases[] = {
      {":0", "wayland-1", "x11,wayland"},
      {":0", std::nullopt, "x11"},
      {std::nullopt, "wayland-1", "wayland"},
      {"", "wayland-1", "wayland"},  // named but empty is not named
      {"", "", ""},
      {std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(DriverOrder(), c.order)
        << "DISPLAY=" << c.display.value_or("(unset)")
        << " WAYLAND_DISPLAY=" << c.wayland.value_or("(unset)");
  }
}

TEST(WindowSystem, AnUnknownDriverGetsTheGenericOne) {
  const auto offscreen = WindowSystemFor("offscreen");
  ASSERT_NE(offscreen, nullptr);
  EXPECT_EQ(typeid(*offscreen), typeid(WindowSystem));
  // With no driver started and no display named, there is still one.
  ScopedEnv display("DISPLAY", std::nullopt);
  ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  const auto none = WindowSystemFor(nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(typeid(*none), typeid(WindowSystem));
}

TEST(WindowSystem, WaylandHasOneOfItsOwn) {
  const auto wayland = WindowSystemFor("wayland");
  ASSERT_NE(wayland, nullptr);
  EXPECT_NE(typeid(*wayland), typeid(WindowSystem));
  ScopedEnv display("DISPLAY", std::nullopt);
  ScopedEnv named("WAYLAND_DISPLAY", "wayland-1");
  const auto unstarted = WindowSystemFor(nullptr);
  ASSERT_NE(unstarted, nullptr);
  EXPECT_EQ(typeid(*unstarted), typeid(*wayland)) << "a box before SDL starts is Wayland's";
}

TEST(WindowSystem, WithoutADriverTheNamedDisplaysOneIsUsed) {
  ScopedEnv display("DISPLAY", ":0");
  const auto x11 = WindowSystemFor("x11");
  const auto unstarted = WindowSystemFor(nullptr);
  ASSERT_NE(x11, nullptr);
  ASSERT_NE(unstarted, nullptr);
  EXPECT_EQ(typeid(*unstarted), typeid(*x11));
}

}  // namespace
