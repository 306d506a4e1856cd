// The kept texts are the formatter's own, whatever the order of the values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "export/ScaledTextCache.h"

namespace vilk {
namespace {

// A written text, or "<refused>" when the writing refused the value.
std::string Text(const char* begin, const char* end) {
  return end == nullptr ? "<refused>" : std::string(begin, end);
}

// Values that need care first, in this order and each twice (the second
// time from the cache): +0.0 (its bits are those of an empty entry), -0.0,
// texts longer than an entry holds, values a sign or a last bit apart;
// then a long run drawn from a pool larger than the cache, skewed towards
// its first values as a drawing repeats its coordinates, so that texts
// are found again, evicted and replaced by values of the same slot.
TEST(ScaledTextCache, EveryTextIsTheFormattersOwn) {
  std::vector<double> first = {0.0,   -0.0,    1e300,  -1e300, 123456789012345.0,
                               2400,  -2400,   2400.5, std::nextafter(2400.5, 3000),
                               5e-13, -5e-13,  6.35,   -6.35,  4.9e-324};
  std::mt19937_64 rng(34);
  std::vector<double> pool;
  for (int i = 0; i < 20000; ++i)
    pool.push_back(static_cast<double>(static_cast<int64_t>(rng() % 60000000) - 30000000) / 8);
  const struct {
    double q;
    int32_t n;
    bool short_texts;
  } setups[] = {{0.1, 8, false}, {0.001, 0, false}, {1, 12, false}, {100, 12, false},
                {0.1, 3, true},  {1.0 / 3, 12, true}};
  for (const auto& s : setups) {
    ScaledTextCache cache(s.q, s.n, s.short_texts);
    std::vector<double> values;
    for (const double x : first) values.insert(values.end(), {x, x});
    for (int i = 0; i < 200000; ++i)
      values.push_back(pool[std::min(rng() % pool.size(), rng() % pool.size())]);
    for (const double x : values) {
      char got[kMaxDecimalText], want[kMaxDecimalText];
      const char* got_end = cache.Write(got, x);
      const char* want_end = s.short_texts ? WriteScaledShort(want, x, s.q, s.n)
                                           : WriteScaled(want, x, s.q, s.n);
      ASSERT_EQ(Text(got, got_end), Text(want, want_end))
          << std::hexfloat << x << " * " << s.q << " n=" << s.n;
    }
  }
}

// A value the formatter refuses is refused every time it comes, and keeps
// nothing that a later value could take for its text.
TEST(ScaledTextCache, RefusedValuesStayRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  ScaledTextCache cache(1000, 3);
  char text[kMaxDecimalText];
  for (int round = 0; round < 2; ++round) {
    for (const double x : {nan, -nan, inf, -inf, 1e308, -1e308})
      EXPECT_EQ(cache.Write(text, x), nullptr) << x;
    const char* end = cache.Write(text, 0.0015);
    EXPECT_EQ(Text(text, end), "1.500");
  }
}

}  // namespace
}  // namespace vilk
