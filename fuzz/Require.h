#pragma once
// The fuzz targets' verdict: a failed property stops the run like a crash,
// so libFuzzer keeps the input and shows the reason.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vilk::fuzz {

// Inputs longer than this are skipped: the properties are about bounded
// inputs, and long ones only slow the search down.
inline constexpr size_t kMaxInput = size_t{1} << 16;

inline void Require(const std::string& failure) {
  if (failure.empty()) return;
  std::fprintf(stderr, "property failed: %s\n", failure.c_str());
  std::abort();
}

}  // namespace vilk::fuzz
