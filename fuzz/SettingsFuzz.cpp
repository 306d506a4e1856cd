// The settings-file reader, through a real file beside a stand-in executable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/Require.h"
#include "fuzz/Scratch.h"
#include "support/SettingsProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > vilk::fuzz::kMaxInput) return -1;
  vilk::fuzz::Require(vilk::fuzz::CheckSettingsInput({reinterpret_cast<const char*>(data), size},
                                                     vilk::fuzz::Scratch()));
  return 0;
}
