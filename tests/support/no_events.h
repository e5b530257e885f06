// A form's handlers that ignore every event, for tests that need a form
// but not the game's window.
#pragma once

#include <string>
#include <vector>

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

using Calls = std::vector<std::string>;

// A form that notes the keys it is given, in order, and nothing else.
class KeyLog : public NoEvents {
 public:
  Calls calls;
  void Form_KeyDown(std::int16_t key, std::int16_t) override {
    calls.push_back("KeyDown " + std::to_string(key));
  }
  void Form_KeyUp(std::int16_t key, std::int16_t) override {
    calls.push_back("KeyUp " + std::to_string(key));
  }
};

}  // namespace testing_support
