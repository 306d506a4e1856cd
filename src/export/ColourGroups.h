#pragma once
// The model's items grouped by colour, as a writer lists its materials:
// one group per colour (added surfaces in groups of their own), numbered by
// first appearance in draw order; within
// a group the faces (triangles and quadrilaterals) and the lines, each in
// draw order. Built in two linear passes over the store; it holds draw
// positions only (about eight bytes per item), so a writer can stream the
// groups' geometry straight from the store (model/ModelWalk.h,
// ForEachItemAt) without building its whole output first.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "model/T3DEntData.h"

namespace vilk {

// The colour key of a line, triangle or quadrilateral: (r << 16) + (g << 8)
// + b in 32-bit unsigned arithmetic. Items whose components lie outside 0 to
// 255 share a key, and so a group, with any colour that sums to the same value.
template <class Item>
uint32_t ColourKey(const Item& item) {
  return (static_cast<uint32_t>(item.r) << 16) + (static_cast<uint32_t>(item.g) << 8) +
         static_cast<uint32_t>(item.b);
}

// The components a colour key is written with, each 0 to 255: its low 24
// bits, so keys that differ only above them (a component outside 0 to 255,
// such as a solid's own colour -1 stored as the components -1, 0, 0) are
// written alike.
struct Rgb {
  uint32_t red = 0, green = 0, blue = 0;
};
constexpr Rgb UnpackColour(uint32_t key) {
  return {(key >> 16) & 255, (key >> 8) & 255, key & 255};
}

// The key with nothing above the 24 bits written: one key per colour as a
// reader sees it.
constexpr uint32_t WrittenColour(uint32_t key) {
  return key & 0xFFFFFF;
}

struct ColourGroup {
  uint32_t key = 0;                     // ColourKey of the group's items
  bool surface = false;                 // the group holds added surfaces (T3DEntData::IsSurface)
  uint64_t faces = 0, lines = 0;        // items
  uint64_t vertices = 0;                // 3 per triangle, 4 per quadrilateral, 2 per line
  uint64_t triangles = 0;               // 1 per triangle, 2 per quadrilateral
  size_t faceBegin = 0, lineBegin = 0;  // into ColourTable::faceItems / lineItems

  // The key's components, each 0 to 255.
  uint32_t Red() const { return UnpackColour(key).red; }
  uint32_t Green() const { return UnpackColour(key).green; }
  uint32_t Blue() const { return UnpackColour(key).blue; }
};

struct ColourTable {
  std::vector<ColourGroup> groups;
  std::vector<int32_t> faceItems;  // draw positions, group after group
  std::vector<int32_t> lineItems;

  std::span<const int32_t> Faces(const ColourGroup& g) const {
    return {faceItems.data() + g.faceBegin, static_cast<size_t>(g.faces)};
  }
  std::span<const int32_t> Lines(const ColourGroup& g) const {
    return {lineItems.data() + g.lineBegin, static_cast<size_t>(g.lines)};
  }
};

// Counts the groups GroupByColour makes of the items shown to it, without
// listing them: one walk, a hash only when the colour changes.
class ColourGroupCounter {
 public:
  template <class Item>
  void Add(const Item& item, bool surface) {
    const uint64_t key = (uint64_t{surface} << 32) | ColourKey(item);
    if (any_ && key == last_) return;
    any_ = true;
    last_ = key;
    seen_.insert(key);
  }
  size_t Count() const { return seen_.size(); }

 private:
  std::unordered_set<uint64_t> seen_;
  uint64_t last_ = 0;
  bool any_ = false;
};

// Groups the held items of `model` (entries that name nothing are left out,
// as by the model walk). Throws std::bad_alloc when memory runs out.
ColourTable GroupByColour(const T3DEntData& model);

}  // namespace vilk
