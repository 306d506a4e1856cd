#pragma once
// The progress dialog around one piece of work, closed however it ends.
#include "app/WindowPort.h"

namespace vilk {

class ProgressScope {
 public:
  ProgressScope(TWindowPort& window, TextView caption) : window_(window) {
    window_.BeginProgress(caption);
  }
  ~ProgressScope() { window_.EndProgress(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  TWindowPort& window_;
};

}  // namespace vilk
