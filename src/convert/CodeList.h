#pragma once
// Code lists and the per-layer elevation context that the conversion driver
// hands to every converter.
#include <array>
#include <cstdint>

#include "util/Text.h"

namespace vilk {

// The items of one code text, item 0 first; only items below the count that
// travels with the list are meaningful.
inline constexpr int32_t kCodeListSize = 20;
using CodeList = std::array<Text, kCodeListSize>;

// Elevation set-up of a layer: elevation mode (a colour-5 auxiliary line),
// placement line px1..py2, elevation origin ox, oy, slope line sx1..sy2.
// All coordinates are 0 on a layer that provides nothing for them.
struct TElevation {
  bool elev = false;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  double ox = 0, oy = 0;
  double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
};

// Item k read as a number (TextToReal), or 0 when k is at or beyond count.
double CodeReal(const CodeList& codes, int32_t count, int32_t k);
// True when count > 0 and the last valid item is exactly `letter`.
bool CodeLastIs(const CodeList& codes, int32_t count, TextView letter);

}  // namespace vilk
