#pragma once
// The colour of one entity as the converters pass it to every item they add.
#include <cstdint>

namespace vilk {

struct Colour {
  int32_t r = 0, g = 0, b = 0;
};

// The bytes of a packed colour value (SplitRGB).
Colour ColourOf(int32_t rgb);

}  // namespace vilk
