#include "export/ColourGroups.h"

#include <type_traits>
#include <unordered_map>

#include "model/ModelWalk.h"

namespace vilk {

namespace {

constexpr int32_t kNoColour = -1;

}  // namespace

// One pass numbers the colours and counts, a counting sort lists each
// colour's items in draw order.
ColourTable GroupByColour(const T3DEntData& model) {
  ColourTable t;
  const HeldCounts held = CountHeld(model);
  std::vector<int32_t> colourOf(held.entries, kNoColour);
  std::unordered_map<uint32_t, int32_t> indexOf;
  // Neighbouring items mostly share a colour: skip the hash for a repeat.
  uint32_t lastKey = 0;
  int32_t lastIndex = kNoColour;
  ForEachItem(model, [&](size_t i, const auto& item) {
    const uint32_t key = ColourKey(item);
    if (lastIndex == kNoColour || key != lastKey) {
      auto [it, added] = indexOf.try_emplace(key, static_cast<int32_t>(t.groups.size()));
      if (added) t.groups.push_back(ColourGroup{key});
      lastKey = key;
      lastIndex = it->second;
    }
    colourOf[i] = lastIndex;
    ColourGroup& g = t.groups[static_cast<size_t>(lastIndex)];
    using Item = std::decay_t<decltype(item)>;
    if constexpr (std::is_same_v<Item, T3DLine>) {
      ++g.lines;
      g.vertices += 2;
    } else if constexpr (std::is_same_v<Item, T3DFace3>) {
      ++g.faces;
      g.vertices += 3;
      g.triangles += 1;
    } else {
      static_assert(std::is_same_v<Item, T3DFace4>, "a new item kind needs its counts here");
      ++g.faces;
      g.vertices += 4;
      g.triangles += 2;
    }
  });
  size_t faces = 0, lines = 0;
  for (ColourGroup& g : t.groups) {
    g.faceBegin = faces;
    g.lineBegin = lines;
    faces += g.faces;
    lines += g.lines;
  }
  t.faceItems.resize(faces);
  t.lineItems.resize(lines);
  std::vector<size_t> faceNext(t.groups.size()), lineNext(t.groups.size());
  for (size_t c = 0; c < t.groups.size(); ++c) {
    faceNext[c] = t.groups[c].faceBegin;
    lineNext[c] = t.groups[c].lineBegin;
  }
  for (size_t i = 0; i < held.entries; ++i) {
    const int32_t c = colourOf[i];
    if (c == kNoColour) continue;
    const auto ci = static_cast<size_t>(c);
    if (model.en[i].et == ItemKind::Line) {
      t.lineItems[lineNext[ci]++] = static_cast<int32_t>(i);
    } else {
      t.faceItems[faceNext[ci]++] = static_cast<int32_t>(i);
    }
  }
  return t;
}

}  // namespace vilk
