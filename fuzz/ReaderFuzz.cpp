// The exchange reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/Require.h"
#include "support/Properties.h"

// Runs CheckExchangeInput on the raw bytes in memory; a non-empty result aborts the process
// through Require.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Returning -1 keeps the input out of libFuzzer's corpus; exactly 65536 bytes still runs.
  if (size > vilk::fuzz::kMaxInput) return -1;
  vilk::fuzz::Require(vilk::fuzz::CheckExchangeInput({reinterpret_cast<const char*>(data), size}));
  return 0;
}
