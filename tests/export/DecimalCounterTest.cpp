#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "export/DecimalCounter.h"

namespace vilk {
namespace {

// The counter's text against std::to_string over runs that cross carries
// into new digits (9 -> 10, 99 -> 100, 10^19 - 1 -> 10^19) and up to the
// largest count.
TEST(DecimalCounter, CountsLikeToString) {
  constexpr uint64_t kTop = std::numeric_limits<uint64_t>::max();
  for (const uint64_t start : {uint64_t{0}, uint64_t{8}, uint64_t{97}, uint64_t{999990},
                               uint64_t{4294967290}, uint64_t{9999999999999999990u},
                               kTop - 5}) {
    DecimalCounter counter(start);
    const uint64_t steps = std::min<uint64_t>(20000, kTop - start);
    for (uint64_t v = start;; ++v) {
      char text[DecimalCounter::kRoom];
      const char* end = counter.Write(text);
      ASSERT_EQ(std::string(text, static_cast<size_t>(end - text)), std::to_string(v))
          << "from " << start;
      if (v == start + steps) break;
      counter.Next();
    }
  }
}

}  // namespace
}  // namespace vilk
