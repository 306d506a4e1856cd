// Reader, conversion in both units and the COLLADA document in memory.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/Properties.h"
#include "fuzz/Require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > vilk::fuzz::kMaxInput) return -1;
  vilk::fuzz::Require(vilk::fuzz::CheckPipelineInput({reinterpret_cast<const char*>(data), size}));
  return 0;
}
