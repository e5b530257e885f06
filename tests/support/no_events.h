// A form's handlers that ignore every event, for tests that need a form
// but not the game's window.
#pragma once

#include "host/host.h"

namespace testing_support {

class NoEvents : public host::FormEvents {
 public:
  void Form_KeyDown(std::int16_t, std::int16_t) override {}
  void Form_KeyUp(std::int16_t, std::int16_t) override {}
  void Form_MouseMove(std::int16_t, std::int16_t, float, float) override {}
  void Form_Resize() override {}
  void Form_Unload(std::int16_t&) override {}
};

}  // namespace testing_support
