#include "convert/CodeTextIndex.h"

#include <algorithm>
#include <cmath>

#include "util/MyFunc.h"

namespace vilk {

namespace {

// Cells are far wider than the tolerance, so a text within it of a point
// lies in the point's cell or in one of the eight around it.
constexpr double kCellSize = 1.0;
// Cells beyond this stay finite as integers; such far points share a cell,
// which costs speed only, never a match.
constexpr double kCellLimit = 4.0e18;

int32_t TextCount(const TJGdata& jg) {
  return static_cast<int32_t>(
      std::min<size_t>(static_cast<size_t>(std::max(jg.EntTextN, 0)), jg.EntText.size()));
}

bool IsCodeText(const TJwwEntText& t) { return t.no == 8 || t.no == 9; }

int64_t CellOf(double v) {
  const double c = std::floor(v / kCellSize);
  return static_cast<int64_t>(std::clamp(c, -kCellLimit, kCellLimit));
}

}  // namespace

size_t CodeTextIndex::KeyHash::operator()(const Key& key) const {
  uint64_t h = static_cast<uint64_t>(key.layer) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(key.cx) + 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<uint64_t>(key.cy) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
  return static_cast<size_t>(h ^ (h >> 29));
}

CodeTextIndex::Key CodeTextIndex::KeyOf(int64_t layer, double x, double y) {
  return {layer, CellOf(x), CellOf(y)};
}

void CodeTextIndex::Clear() {
  cells_.clear();
  texts_.clear();
}

void CodeTextIndex::Build(const TJGdata& jg) {
  Clear();
  const int32_t n = TextCount(jg);
  // Counting sort by cell: first the size of every cell, then the texts in
  // ascending order, so each cell lists its texts in data-set order.
  std::vector<int32_t> cell_of(static_cast<size_t>(n), -1);
  std::vector<Range*> ranges;
  cells_.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const TJwwEntText& t = jg.EntText[i];
    if (!IsCodeText(t) || !std::isfinite(t.x1) || !std::isfinite(t.y1)) continue;
    auto [it, added] = cells_.try_emplace(KeyOf(LayerKeyOf(t.att), t.x1, t.y1), Range{0, 0});
    if (added) {
      it->second.begin = static_cast<int32_t>(ranges.size());
      ranges.push_back(&it->second);
    }
    cell_of[i] = it->second.begin;
  }
  std::vector<int32_t> sizes(ranges.size(), 0);
  for (int32_t i = 0; i < n; ++i) {
    if (cell_of[i] >= 0) ++sizes[cell_of[i]];
  }
  std::vector<int32_t> fill(ranges.size(), 0);
  int32_t at = 0;
  for (size_t c = 0; c < ranges.size(); ++c) {
    fill[c] = at;
    ranges[c]->begin = at;
    ranges[c]->end = at + sizes[c];
    at += sizes[c];
  }
  texts_.assign(static_cast<size_t>(at), 0);
  for (int32_t i = 0; i < n; ++i) {
    if (cell_of[i] >= 0) texts_[fill[cell_of[i]]++] = i;
  }
}

int32_t CodeTextIndex::Find(const TJGdata& jg, int64_t k, double x, double y) const {
  if (!std::isfinite(x) || !std::isfinite(y) || cells_.empty()) return -1;
  const Key centre = KeyOf(k, x, y);
  int32_t best = -1;
  for (int64_t dx = -1; dx <= 1; ++dx) {
    for (int64_t dy = -1; dy <= 1; ++dy) {
      const auto it = cells_.find({k, centre.cx + dx, centre.cy + dy});
      if (it == cells_.end()) continue;
      // Latest first: the first match is this cell's latest.
      for (int32_t p = it->second.end - 1; p >= it->second.begin; --p) {
        const int32_t i = texts_[p];
        if (i <= best) break;
        const TJwwEntText& t = jg.EntText[i];
        if (SamePointTol(4, t.x1, t.y1, x, y)) {
          best = i;
          break;
        }
      }
    }
  }
  return best;
}

int32_t ScanCodeText(const TJGdata& jg, int64_t k, double x, double y) {
  for (int32_t i = TextCount(jg) - 1; i >= 0; --i) {
    const TJwwEntText& t = jg.EntText[i];
    if (IsCodeText(t) && LayerKeyOf(t.att) == k && SamePointTol(4, t.x1, t.y1, x, y)) return i;
  }
  return -1;
}

}  // namespace vilk
