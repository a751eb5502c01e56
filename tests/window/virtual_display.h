#pragma once
// A private X server (Xvfb) for tests that open a real window, with mesa's software renderer.
#include <sys/types.h>
#include <string>

namespace window_test {

class VirtualDisplay {
 public:
  // Uses $DISPLAY when set; otherwise starts Xvfb on a free display. ok() tells whether either
  // worked.
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return !display_.empty(); }
  const std::string& why_not() const { return why_not_; }

 private:
  pid_t server_ = -1;
  std::string display_;
  std::string why_not_;
};

}  // namespace window_test
