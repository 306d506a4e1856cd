#pragma once
// Welding of bitwise-equal vertices for the layered exports.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vilk {

// Numbers the distinct vertices among `count` vertices of `size` bytes each
// at `vertices` (equal means equal bytes: 0.0 and -0.0 stay apart) in order
// of first appearance: remap[i] becomes the number of vertex i. Returns the
// number of distinct vertices. Linear in count (one hash table). Numbers
// are 32-bit: a count of 2^32 - 1 or more throws std::length_error before
// anything is read (remap untouched).
size_t WeldVertices(const void* vertices, size_t count, size_t size, std::vector<uint32_t>& remap);

// The same in place, keeping its tables' room from one weld to the next
// (a writer welding set after set faults in no fresh pages for each): the
// first vertices of `vertices`, as many as it returns, become the distinct
// ones in their numbers' order; the rest is left undefined. `distinct`,
// when the caller knows it, is about how many are distinct (the table is
// sized for it; by default for half of the vertices).
class Welder {
 public:
  size_t WeldInPlace(void* vertices, size_t count, size_t size, std::vector<uint32_t>& remap,
                     size_t distinct = 0);

 private:
  std::vector<uint32_t> table_, recent_;
};

}  // namespace vilk
