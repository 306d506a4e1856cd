#include "export/Weld.h"

#include <cstring>
#include <stdexcept>

namespace vilk {

namespace {

// The vertex size, fixed at compile time for the sizes the exports use (so
// that copies and comparisons become plain loads), else taken at run time.
template <size_t N>
struct FixedSize {
  static constexpr size_t Get(size_t) { return N; }
};
struct RunTimeSize {
  static size_t Get(size_t size) { return size; }
};

template <typename Size>
uint64_t HashBytes(const unsigned char* p, size_t runtime_size) {
  const size_t size = Size::Get(runtime_size);
  // Eight bytes at a time (vertices are 12 or 24 bytes), each word mixed in
  // by a multiply, then a final mix so that the low bits used for the slot
  // depend on every byte.
  uint64_t h = 0xCBF29CE484222325ULL ^ size;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
    h ^= h >> 29;
  }
  if (i < size) {
    uint64_t w = 0;
    std::memcpy(&w, p + i, size - i);
    h = (h ^ w) * 0x9E3779B97F4A7C15ULL;
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  return h;
}

// Equal corners often come near one another in store order (the same
// building's), so a small direct-mapped table of the latest vertex of
// each hash answers those repeats from the cache, without a lookup in the
// large table, which misses the cache once it outgrows it.
constexpr size_t kRecentBits = 12;
// The large table's slots are hashed this many vertices ahead and fetched;
// half way there, the vertex a slot holds is fetched for the comparison.
constexpr size_t kAhead = 16, kHalfway = 8;

// The distinct vertices are moved to the front of `bytes` as they are
// found (a vertex's number is never above its place, so none is written
// over before it is read), and both tables hold numbers plus one (0 =
// empty): a lookup compares with the front, the distinct ones only, which
// stays in the cache far longer than all the vertices would.
template <typename Size>
size_t WeldWith(unsigned char* bytes, size_t count, size_t runtime_size,
                std::vector<uint32_t>& remap, std::vector<uint32_t>& table,
                std::vector<uint32_t>& recent, size_t expected) {
  const size_t size = Size::Get(runtime_size);
  remap.resize(count);
  const auto at = [&](size_t k) { return bytes + k * size; };
  const auto hash = [&](const unsigned char* v) { return HashBytes<Size>(v, size); };
  // Open addressing. Small enough to stay in cache where it can: sized for
  // the distinct vertices expected (half of them unless told), at
  // most three quarters full, doubled when more are.
  if (expected == 0) expected = count / 2;
  size_t slots = 16;
  while (3 * slots < 4 * expected) slots *= 2;
  table.assign(slots, 0);
  size_t mask = slots - 1;
  recent.assign(size_t{1} << kRecentBits, 0);
  const auto recent_of = [](uint64_t h) { return static_cast<size_t>(h >> (64 - kRecentBits)); };
  uint32_t distinct = 0;
  // Per vertex ahead: its number plus one when a recent vertex already
  // gave it (numbers given are final), else 0 and its hash.
  struct Ahead {
    uint64_t hash;
    uint32_t number;
  } ahead[kAhead];
  const auto look_ahead = [&](size_t i) {
    Ahead& a = ahead[i % kAhead];
    a.hash = hash(at(i));
    const uint32_t held = recent[recent_of(a.hash)];
    a.number = held != 0 && std::memcmp(at(held - 1), at(i), size) == 0 ? held : 0;
    if (a.number == 0) __builtin_prefetch(&table[static_cast<size_t>(a.hash) & mask]);
  };
  const auto halfway = [&](size_t i) {
    const Ahead& a = ahead[i % kAhead];
    if (a.number != 0) return;
    const uint32_t held = table[static_cast<size_t>(a.hash) & mask];
    if (held != 0) __builtin_prefetch(at(held - 1));
  };
  const auto grow = [&] {
    slots *= 2;
    mask = slots - 1;
    table.assign(slots, 0);
    for (uint32_t n = 0; n < distinct; ++n) {
      size_t s = static_cast<size_t>(hash(at(n))) & mask;
      while (table[s] != 0) s = (s + 1) & mask;
      table[s] = n + 1;
    }
  };
  for (size_t i = 0; i < count && i < kAhead; ++i) look_ahead(i);
  for (size_t i = 0; i < count && i < kHalfway; ++i) halfway(i);
  for (size_t i = 0; i < count; ++i) {
    const Ahead a = ahead[i % kAhead];
    if (a.number != 0) {
      remap[i] = a.number - 1;
    } else {
      for (size_t s = static_cast<size_t>(a.hash) & mask;; s = (s + 1) & mask) {
        const uint32_t held = table[s];
        if (held == 0) {
          if (distinct != i) std::memcpy(at(distinct), at(i), size);
          remap[i] = distinct++;
          table[s] = distinct;
          if (4 * size_t{distinct} > 3 * slots) grow();
          break;
        }
        if (std::memcmp(at(held - 1), at(i), size) == 0) {
          remap[i] = held - 1;
          break;
        }
      }
      recent[recent_of(a.hash)] = remap[i] + 1;
    }
    if (i + kAhead < count) look_ahead(i + kAhead);
    if (i + kHalfway < count) halfway(i + kHalfway);
  }
  return distinct;
}

}  // namespace

size_t Welder::WeldInPlace(void* vertices, size_t count, size_t size,
                           std::vector<uint32_t>& remap, size_t distinct) {
  // The tables hold a number plus one in 32 bits, 0 for empty.
  if (count >= size_t{UINT32_MAX})
    throw std::length_error("more than 4 294 967 294 vertices to weld in one group");
  auto* bytes = static_cast<unsigned char*>(vertices);
  switch (size) {
    case 12:  // three floats
      return WeldWith<FixedSize<12>>(bytes, count, size, remap, table_, recent_, distinct);
    case 24:  // three doubles
      return WeldWith<FixedSize<24>>(bytes, count, size, remap, table_, recent_, distinct);
    default:
      return WeldWith<RunTimeSize>(bytes, count, size, remap, table_, recent_, distinct);
  }
}

size_t WeldVertices(const void* vertices, size_t count, size_t size, std::vector<uint32_t>& remap) {
  if (count >= size_t{UINT32_MAX})
    throw std::length_error("more than 4 294 967 294 vertices to weld in one group");
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  std::vector<unsigned char> copy(bytes, bytes + count * size);
  return Welder().WeldInPlace(copy.data(), count, size, remap);
}

}  // namespace vilk
