#pragma once
// The code list of one defining point: the items of its code text and how
// many of them are valid. The conversion driver fills one per point and hands
// it to the converters whole.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "util/Text.h"

namespace vilk {

inline constexpr int32_t kCodeListSize = 20;
using CodeItems = std::array<Text, kCodeListSize>;

// Splits a code text into items; returns the count, at most 19. Letters stand
// alone ("D" and "T" keep their case, other capitals are lowered), "," ends
// an item ("0" for an empty one), spaces are dropped, everything else joins
// the current item. A blank text returns 0 and leaves the items untouched.
int32_t SplitCodeText(TextView text, CodeItems& items);

struct CodeList {
  CodeItems items{};  // item 0 first; only those below count mean anything
  int32_t count = 0;

  CodeList() = default;
  // The items of `text` as SplitCodeText splits it.
  explicit CodeList(TextView text);
  // These items as they stand (not split again); those past kCodeListSize
  // are dropped.
  CodeList(std::initializer_list<TextView> items_in);

  // Item k read as a number (TextToReal), or 0 when k is at or beyond count.
  double Real(int32_t k) const;
  // True when count > 0 and the last valid item is exactly `letter`.
  bool LastIs(TextView letter) const;
  // The same list with its last valid item no longer counted.
  CodeList WithoutLast() const;
};

}  // namespace vilk
