#include "export/LayerGroups.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace vilk {

namespace {

constexpr size_t kNone = SIZE_MAX;

uint32_t Key(int32_t r, int32_t g, int32_t b) {
  return ((static_cast<uint32_t>(r) & 255) << 16) | ((static_cast<uint32_t>(g) & 255) << 8) |
         (static_cast<uint32_t>(b) & 255);
}

bool ItemColour(const T3DEntData& m, const T3DEnt& e, uint32_t& key) {
  const auto in = [&e](int32_t count, size_t size) {
    return e.en >= 0 && e.en < count && static_cast<size_t>(e.en) < size;
  };
  const auto i = static_cast<size_t>(e.en);
  switch (e.et) {
    case 1:
      if (!in(m.lnN, m.ln.size())) return false;
      key = Key(m.ln[i].r, m.ln[i].g, m.ln[i].b);
      return true;
    case 2:
      if (!in(m.f3N, m.f3.size())) return false;
      key = Key(m.f3[i].r, m.f3[i].g, m.f3[i].b);
      return true;
    case 3:
      if (!in(m.f4N, m.f4.size())) return false;
      key = Key(m.f4[i].r, m.f4[i].g, m.f4[i].b);
      return true;
    default:
      return false;
  }
}

std::string HexDigit(size_t v) { return std::string(1, "0123456789ABCDEF"[v & 15]); }

}  // namespace

LayerGroups GroupByLayerAndColour(const T3DEntData& m) {
  LayerGroups t;
  const size_t n = std::min(static_cast<size_t>(std::max(m.enN, 0)), m.en.size());
  // Groups in order of first appearance, then sorted by layer (stable, so
  // colours keep that order within a layer); items listed by counting sort.
  std::vector<size_t> group_of(n, kNone);
  std::unordered_map<uint64_t, size_t> group_index;
  std::unordered_map<uint32_t, size_t> colour_index;
  std::vector<LayerColourGroup> groups;
  for (size_t i = 0; i < n; ++i) {
    uint32_t colour = 0;
    if (!ItemColour(m, m.en[i], colour)) continue;
    const uint8_t layer = i < m.enLay.size() ? m.enLay[i] : uint8_t{0};
    const uint64_t key = (uint64_t{layer} << 32) | colour;
    auto [it, added] = group_index.try_emplace(key, groups.size());
    if (added) {
      auto [c, new_colour] = colour_index.try_emplace(colour, t.colours.size());
      if (new_colour) t.colours.push_back(colour);
      groups.push_back(LayerColourGroup{layer, colour, c->second});
    }
    group_of[i] = it->second;
    LayerColourGroup& g = groups[it->second];
    if (m.en[i].et == 1)
      ++g.line_count;
    else
      ++g.face_count;
  }
  std::vector<size_t> order(groups.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return groups[a].layer < groups[b].layer; });
  std::vector<size_t> rank(groups.size());
  size_t faces = 0, lines = 0;
  for (size_t r = 0; r < order.size(); ++r) {
    LayerColourGroup g = groups[order[r]];
    rank[order[r]] = r;
    g.face_begin = faces;
    g.line_begin = lines;
    faces += g.face_count;
    lines += g.line_count;
    t.groups.push_back(g);
  }
  t.faces.resize(faces);
  t.lines.resize(lines);
  std::vector<size_t> face_next(t.groups.size()), line_next(t.groups.size());
  for (size_t r = 0; r < t.groups.size(); ++r) {
    face_next[r] = t.groups[r].face_begin;
    line_next[r] = t.groups[r].line_begin;
  }
  for (size_t i = 0; i < n; ++i) {
    if (group_of[i] == kNone) continue;
    const size_t r = rank[group_of[i]];
    if (m.en[i].et == 1)
      t.lines[line_next[r]++] = static_cast<int32_t>(i);
    else
      t.faces[face_next[r]++] = static_cast<int32_t>(i);
  }
  return t;
}

std::string LayerNodeName(const LayerNames& names, uint8_t key) {
  const size_t group = key >> 4, layer = key;
  const auto part = [](std::span<const Text> list, size_t i, size_t number) {
    return i < list.size() && !list[i].empty() ? ToUtf8(list[i]) : HexDigit(number);
  };
  return part(names.groups, group, group) + "-" + part(names.layers, layer, layer & 15);
}

std::string ColourName(uint32_t colour) {
  char hex[8] = {};
  for (int i = 0; i < 6; ++i) hex[5 - i] = "0123456789ABCDEF"[(colour >> (4 * i)) & 15];
  return std::string("Color-") + hex;
}

size_t ItemCorners(const T3DEntData& m, int32_t pos, T3DPoint (&out)[6]) {
  const T3DEnt& e = m.en[static_cast<size_t>(pos)];
  const auto i = static_cast<size_t>(e.en);
  switch (e.et) {
    case 1:
      out[0] = m.ln[i].p1;
      out[1] = m.ln[i].p2;
      return 2;
    case 2:
      out[0] = m.f3[i].p1;
      out[1] = m.f3[i].p2;
      out[2] = m.f3[i].p3;
      return 3;
    default: {
      const T3DFace4& f = m.f4[i];
      out[0] = f.p1;
      out[1] = f.p2;
      out[2] = f.p3;
      out[3] = f.p1;
      out[4] = f.p3;
      out[5] = f.p4;
      return 6;
    }
  }
}

}  // namespace vilk
