// Which SDL video drivers the host tries, from the environment alone (no
// display is opened). What each driver's window system does is seen on a
// real X server, in the GL tier.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/sdl/window_system.h"
#include "support/scoped_env.h"

namespace {

using host::sdl::DriverOrder;
using testing_support::ScopedEnv;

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

}  // namespace
