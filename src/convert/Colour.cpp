/*
 * Unpacks a packed colour into its channels through SplitRGB's output arguments.
 */
#include "convert/Colour.h"

#include "util/MyFunc.h"

namespace vilk {

Colour ColourOf(int32_t rgb) {
  Colour c;
  SplitRGB(rgb, c.r, c.g, c.b);
  return c;
}

}  // namespace vilk
