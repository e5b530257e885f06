// A private X server (Xvfb) for one test, so its windows are real X11
// windows and nobody else's keys or focus are disturbed.
#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

class PrivateXServer {
 public:
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // ":N", or empty when no X server can be started here.
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testing_support
