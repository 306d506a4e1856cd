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

template <typename Size>
size_t Weld(const unsigned char* bytes, size_t count, size_t runtime_size,
            std::vector<uint32_t>& remap) {
  const size_t size = Size::Get(runtime_size);
  remap.assign(count, 0);
  // Open addressing, at most half full; a slot holds the first vertex of
  // its value plus one (0 = empty).
  size_t slots = 16;
  while (slots < count * 2) slots *= 2;
  std::vector<uint32_t> table(slots, 0);
  uint32_t distinct = 0;
  const size_t mask = slots - 1;
  // The slots of the next vertices are hashed ahead and fetched into the
  // cache while this one is placed: a large table is otherwise a cache miss
  // a vertex.
  constexpr size_t kAhead = 16;
  size_t ahead[kAhead];
  const auto slot_of = [&](size_t i) {
    const size_t s = static_cast<size_t>(HashBytes<Size>(bytes + i * size, size)) & mask;
    __builtin_prefetch(&table[s]);
    return s;
  };
  for (size_t i = 0; i < count && i < kAhead; ++i) ahead[i] = slot_of(i);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* v = bytes + i * size;
    size_t s = ahead[i % kAhead];
    if (i + kAhead < count) ahead[i % kAhead] = slot_of(i + kAhead);
    for (;;) {
      const uint32_t held = table[s];
      if (held == 0) {
        table[s] = static_cast<uint32_t>(i + 1);
        remap[i] = distinct++;
        break;
      }
      if (std::memcmp(bytes + (held - 1) * size, v, size) == 0) {
        remap[i] = remap[held - 1];
        break;
      }
      s = (s + 1) & mask;
    }
  }
  return distinct;
}

}  // namespace

size_t WeldVertices(const void* vertices, size_t count, size_t size, std::vector<uint32_t>& remap) {
  // The table holds a vertex's position plus one in 32 bits, 0 for empty.
  if (count >= size_t{UINT32_MAX})
    throw std::length_error("more than 4 294 967 294 vertices to weld in one group");
  const auto* bytes = static_cast<const unsigned char*>(vertices);
  switch (size) {
    case 12:  // three floats
      return Weld<FixedSize<12>>(bytes, count, size, remap);
    case 24:  // three doubles
      return Weld<FixedSize<24>>(bytes, count, size, remap);
    default:
      return Weld<RunTimeSize>(bytes, count, size, remap);
  }
}

}  // namespace vilk
