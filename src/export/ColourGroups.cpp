/*
 * Sorts a model's items into colour groups. A single walk numbers each distinct pair of surface
 * flag and colour key, adds up the group's vertices and triangles, and notes the number under the
 * item's draw position. ListByGroup turns those notes into position lists, from which the last
 * loop cuts each group's range.
 */
#include "export/ColourGroups.h"

#include <type_traits>
#include <unordered_map>
#include <utility>

#include "export/GroupLists.h"
#include "model/ModelWalk.h"

namespace vilk {

// One pass numbers the colours and counts, a counting sort lists each
// colour's items in draw order.
ColourTable GroupByColour(const T3DEntData& model) {
  ColourTable t;
  const HeldCounts held = CountHeld(model);
  // Indexed by draw position, so it covers all entries; one the walk skips keeps kNoGroup.
  std::vector<uint32_t> colourOf(held.entries, kNoGroup);
  std::unordered_map<uint64_t, uint32_t> indexOf;
  // Neighbouring items mostly share a colour: skip the hash for a repeat.
  uint64_t lastKey = 0;
  uint32_t lastIndex = kNoGroup;
  ForEachItem(model, [&](size_t i, const auto& item) {
    const bool surface = model.IsSurface(static_cast<int32_t>(i));
    // The surface flag sits in bit 32, above the 32-bit key: 0xFF0000 becomes 0x100FF0000 for a
    // surface.
    const uint64_t key = (uint64_t{surface} << 32) | ColourKey(item);
    // Key 0 is a real colour and equals the initial lastKey, so only lastIndex tells that nothing
    // is cached yet.
    if (lastIndex == kNoGroup || key != lastKey) {
      auto [it, added] = indexOf.try_emplace(key, static_cast<uint32_t>(t.groups.size()));
      if (added) {
        t.groups.push_back(ColourGroup{ColourKey(item)});
        t.groups.back().surface = surface;
      }
      lastKey = key;
      lastIndex = it->second;
    }
    colourOf[i] = lastIndex;
    ColourGroup& g = t.groups[lastIndex];
    using Item = std::decay_t<decltype(item)>;
    if constexpr (std::is_same_v<Item, T3DLine>) {
      g.vertices += 2;
    } else if constexpr (std::is_same_v<Item, T3DFace3>) {
      g.vertices += 3;
      g.triangles += 1;
    } else {
      static_assert(std::is_same_v<Item, T3DFace4>, "a new item kind needs its counts here");
      g.vertices += 4;
      g.triangles += 2;
    }
  });
  GroupLists lists = ListByGroup(model, colourOf, t.groups.size());
  for (size_t c = 0; c < t.groups.size(); ++c) {
    ColourGroup& g = t.groups[c];
    g.faceBegin = lists.face_begin[c];
    g.lineBegin = lists.line_begin[c];
    // Neighbouring starts differ by the group's count; the extra last start serves the final
    // group.
    g.faces = lists.face_begin[c + 1] - g.faceBegin;
    g.lines = lists.line_begin[c + 1] - g.lineBegin;
  }
  t.faceItems = std::move(lists.faces);
  t.lineItems = std::move(lists.lines);
  return t;
}

}  // namespace vilk
