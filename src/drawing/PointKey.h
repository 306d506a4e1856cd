#pragma once
// 64-bit keys of positions and lines read on a grid, for finding equal
// corners and collinear segments by sorting keys instead of whole records.
// Two different grid points share a key with a chance of about 2^-64.
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vilk {

inline uint64_t MixKey(uint64_t h, uint64_t v) {
  // splitmix64's finaliser over the running key.
  uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The grid cell of v in steps of q (halves away from zero; values beyond
// the 64-bit range all land in its end cells).
inline uint64_t GridStep(double v, double q) {
  const double x = v / q;
  if (!(std::fabs(x) < 9e18)) return x > 0 ? INT64_MAX : static_cast<uint64_t>(INT64_MIN);
  return static_cast<uint64_t>(static_cast<int64_t>(x + (x >= 0 ? 0.5 : -0.5)));
}

// Sorts records by the 64-bit key `key(record)` gives, stably (records of
// one key keep their order): eight passes of a byte each, far quicker than
// a comparison sort on millions of records.
template <class T, class Key>
void SortByKey64(std::vector<T>& v, Key key) {
  std::vector<T> other(v.size());
  for (int shift = 0; shift < 64; shift += 8) {
    size_t count[257] = {};
    for (const T& r : v) ++count[((key(r) >> shift) & 0xFF) + 1];
    if (count[((key(v.empty() ? T{} : v[0]) >> shift) & 0xFF) + 1] == v.size()) continue;
    for (int i = 0; i < 256; ++i) count[i + 1] += count[i];
    for (const T& r : v) other[count[(key(r) >> shift) & 0xFF]++] = r;
    v.swap(other);
  }
}

inline uint64_t KeyOf(std::initializer_list<uint64_t> parts) {
  uint64_t h = 0x51ED270B27ull;
  for (const uint64_t p : parts) h = MixKey(h, p);
  return h;
}

}  // namespace vilk
