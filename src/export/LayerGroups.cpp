/*
 * Sorts the model's items into groups of one layer and one colour, and makes the names that go
 * with them. Grouping numbers the groups as the walk meets them, renumbers them by layer, and only
 * then has ListByGroup lay out the item lists, so that the ranges stored in each group match the
 * final order. The naming functions share NamePart for unnamed layers, and the display names are
 * the exact ones shortened where that causes no clash.
 */
#include "export/LayerGroups.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "export/ColourGroups.h"
#include "export/GroupLists.h"
#include "export/NumberFormat.h"
#include "model/ModelWalk.h"

namespace vilk {

namespace {

std::string HexDigit(size_t v) {
  std::string s;
  AppendHex(s, v, 1);
  return s;
}

// `i` finds the name and `number` replaces it; they differ for layers, which are looked up by the
// full key but numbered within their group.
std::string NamePart(std::span<const Text> list, size_t i, size_t number) {
  return i < list.size() && !list[i].empty() ? ToUtf8(list[i]) : HexDigit(number);
}

bool StartsWithDirective(std::string_view s) {
  return s.size() >= 3 && s[0] == '#' && (s[1] == 'l' || s[1] == 'L') &&
         (s[2] == 'v' || s[2] == 'V' || s[2] == 'h' || s[2] == 'H');
}

// `exact` without its leading height directives; `exact` itself when
// nothing would be left.
std::string ShownPart(const std::string& exact) {
  std::string_view s = exact;
  // "#lv100, #lh200,Walls" loses one directive per round and ends as "Walls". A directive without
  // a comma has no end to cut at, so the whole exact text comes back, earlier directives included.
  while (StartsWithDirective(s)) {
    const size_t comma = s.find(',');
    if (comma == std::string_view::npos) return exact;
    s.remove_prefix(comma + 1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  }
  return s.empty() ? exact : std::string(s);
}

}  // namespace

LayerGroups GroupByLayerAndColour(const T3DEntData& m) {
  LayerGroups t;
  const HeldCounts held = CountHeld(m);
  // Groups in order of first appearance, then sorted by layer (stable, so
  // colours keep that order within a layer); items listed by counting sort.
  std::vector<uint32_t> group_of(held.entries, kNoGroup);
  // One map finds a group by layer and colour, the other a material by colour alone, so layers
  // that use the same colour share its material.
  std::unordered_map<uint64_t, uint32_t> group_index;
  std::unordered_map<uint32_t, size_t> colour_index;
  std::vector<LayerColourGroup> groups;
  ForEachItem(m, [&](size_t i, const auto& item) {
    // The colour as written: keys that name one colour (ColourGroups keeps
    // them apart) would give two materials, geometries and ids of one name.
    const uint32_t colour = WrittenColour(ColourKey(item)) |
                            (m.IsSurface(static_cast<int32_t>(i)) ? kSurfaceMaterial : 0);
    const uint8_t layer = i < m.enLay.size() ? m.enLay[i] : uint8_t{0};
    // The layer sits above the 32 colour bits, so no two pairs collide: layer 0x1A with colour
    // 0xFF0000 gives 0x1A00FF0000.
    const uint64_t key = (uint64_t{layer} << 32) | colour;
    auto [it, added] = group_index.try_emplace(key, static_cast<uint32_t>(groups.size()));
    if (added) {
      auto [c, new_colour] = colour_index.try_emplace(colour, t.colours.size());
      if (new_colour) t.colours.push_back(colour);
      groups.push_back(LayerColourGroup{layer, colour, c->second});
    }
    group_of[i] = it->second;
  });
  std::vector<size_t> order(groups.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return groups[a].layer < groups[b].layer; });
  std::vector<uint32_t> rank(groups.size());
  for (size_t r = 0; r < order.size(); ++r) {
    // `rank` is the inverse of `order`, from old group number to new. Layers {5, 7, 2} give order
    // {2, 0, 1} and rank {1, 2, 0}.
    rank[order[r]] = static_cast<uint32_t>(r);
    // The material index copied along stays valid, because t.colours is not reordered.
    t.groups.push_back(groups[order[r]]);
  }
  for (uint32_t& g : group_of)
    if (g != kNoGroup) g = rank[g];
  GroupLists lists = ListByGroup(m, group_of, t.groups.size());
  for (size_t r = 0; r < t.groups.size(); ++r) {
    LayerColourGroup& g = t.groups[r];
    g.face_begin = lists.face_begin[r];
    g.line_begin = lists.line_begin[r];
    g.face_count = lists.face_begin[r + 1] - g.face_begin;
    g.line_count = lists.line_begin[r + 1] - g.line_begin;
  }
  t.faces = std::move(lists.faces);
  t.lines = std::move(lists.lines);
  return t;
}

std::string LayerNodeName(const LayerNames& names, uint8_t key) {
  // Key 0x1A is group 1 and entry 26 of the layer names; with neither named, the result is "1-A".
  const size_t group = key >> 4, layer = key;
  return NamePart(names.groups, group, group) + "-" + NamePart(names.layers, layer, layer & 15);
}

std::vector<LayerDisplayName> LayerDisplayNames(const LayerNames& names,
                                                std::span<const uint8_t> keys) {
  std::vector<LayerDisplayName> shown;
  std::vector<std::pair<std::string, std::string>> exact;  // group, layer
  shown.reserve(keys.size());
  exact.reserve(keys.size());
  std::unordered_map<std::string, size_t> uses;
  for (const uint8_t key : keys) {
    const size_t group = key >> 4, layer = key;
    exact.emplace_back(NamePart(names.groups, group, group),
                       NamePart(names.layers, layer, layer & 15));
    const auto& [g, l] = exact.back();
    shown.push_back({ShownPart(g), ShownPart(l), g + "-" + l});
    // Counted on the joined text, since different parts can join alike: "a-b" with "c" and "a"
    // with "b-c" both read "a-b-c".
    ++uses[shown.back().Joined()];
  }
  // Needs the finished counts, so that every key in a clash goes back to its exact name, the first
  // one included.
  for (size_t i = 0; i < shown.size(); ++i)
    if (uses[shown[i].Joined()] > 1) std::tie(shown[i].group, shown[i].layer) = exact[i];
  return shown;
}

std::string ColourName(uint32_t colour) {
  std::string name = (colour & kSurfaceMaterial) != 0 ? "Surface-" : "Color-";
  // Six digits cover bits 0 to 23, so the surface flag in bit 24 shows only in the prefix.
  AppendHex(name, WrittenColour(colour), 6);
  return name;
}

size_t ItemCorners(const T3DEntData& m, int32_t pos, T3DPoint (&out)[6]) {
  size_t n = 0;
  const auto put = [&](std::initializer_list<T3DPoint> corners) {
    for (const T3DPoint& p : corners) out[n++] = p;
  };
  // A walk over a single position; if it visits nothing, n stays 0 and `out` is untouched. The
  // quadrilateral's six corners are what sets the size of `out`.
  ForEachItemAt(m, {&pos, 1},
                Overload{[&](size_t, const T3DLine& l) {
                           put({l.p1, l.p2});
                         },
                         [&](size_t, const T3DFace3& f) {
                           put({f.p1, f.p2, f.p3});
                         },
                         [&](size_t, const T3DFace4& f) {
                           put({f.p1, f.p2, f.p3, f.p1, f.p3, f.p4});
                         }});
  return n;
}

}  // namespace vilk
