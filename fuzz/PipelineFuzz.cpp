// Reader, conversion in both units and the three outputs in memory; the
// same bytes also stand for an older document whose created time is kept.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/Require.h"
#include "fuzz/Scratch.h"
#include "support/Properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > vilk::fuzz::kMaxInput) return -1;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vilk::fuzz::Require(vilk::fuzz::CheckPipelineInput(bytes, vilk::fuzz::Scratch()));
  vilk::fuzz::Require(vilk::fuzz::CheckCarriedCreated(bytes, vilk::fuzz::Scratch()));
  return 0;
}
