#include "convert/CodeTextIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "util/MyFunc.h"

namespace vilk {

namespace {

// Cells are ten times the tolerance: wide enough that a lookup's reach box
// spans at most two cells per axis, narrow enough that texts crowded near a
// point (a column of texts a few hundredths apart, none on a line end) fall
// into cells of their own instead of being tested at every lookup. The grid
// is shifted by half a cell so that points on round coordinates, the usual
// case, lie mid-cell and a lookup probes one cell only.
constexpr double kCellSize = 1e-3;
constexpr double kCellShift = 0.5;
// A lookup probes the cells of the box of this half-width around the point:
// twice the tolerance, which covers the rounding of the tolerance test for
// any magnitude where a nonzero difference can pass it.
constexpr double kReach = 2e-4;
// From this magnitude on the spacing of doubles (1/8) is far above the
// tolerance: only equal coordinates match, so the coordinate itself is the
// cell, and the cells below stay within 64 bits.
constexpr double kExactFrom = 0x1p50;

int32_t TextCount(const TJGdata& jg) {
  return static_cast<int32_t>(
      std::min<size_t>(static_cast<size_t>(std::max(jg.EntTextN, 0)), jg.EntText.size()));
}

bool IsCodeText(const TJwwEntText& t) { return t.no == 8 || t.no == 9; }

// Monotone in v below kExactFrom (every step rounds monotonically), so a
// text within reach of a point has its cell between the cells of the reach
// box's corners; beyond, the bits of v (far from every cell below).
int64_t CellOf(double v) {
  if (std::fabs(v) >= kExactFrom) {
    return std::bit_cast<int64_t>(v) | (int64_t{1} << 62);
  }
  return static_cast<int64_t>(std::floor(v / kCellSize + kCellShift));
}

// The cells a lookup at v probes on one axis: [first, last].
std::pair<int64_t, int64_t> ReachOf(double v) {
  if (std::fabs(v) >= kExactFrom) return {CellOf(v), CellOf(v)};
  return {CellOf(v - kReach), CellOf(v + kReach)};
}

}  // namespace

uint32_t CodeTextIndex::Hash(int32_t layer, int64_t cx, int64_t cy) {
  uint64_t h = static_cast<uint32_t>(layer) * 0x9E3779B97F4A7C15ull;
  h = (h ^ static_cast<uint64_t>(cx)) * 0xC2B2AE3D27D4EB4Full;
  h = (h ^ (h >> 29) ^ static_cast<uint64_t>(cy)) * 0x165667B19E3779F9ull;
  return static_cast<uint32_t>(h >> 32);
}

size_t CodeTextIndex::SlotOf(int32_t layer, int64_t cx, int64_t cy) const {
  const size_t mask = slots_.size() - 1;
  size_t i = Hash(layer, cx, cy) & mask;
  while (slots_[i].layer >= 0 &&
         (slots_[i].layer != layer || slots_[i].cx != cx || slots_[i].cy != cy)) {
    i = (i + 1) & mask;
  }
  return i;
}

void CodeTextIndex::Clear() {
  slots_.clear();
  entries_.clear();
}

void CodeTextIndex::Build(const TJGdata& jg) {
  Clear();
  const int32_t n = TextCount(jg);
  size_t size = 16;
  while (size < 2 * static_cast<size_t>(n)) size *= 2;
  slots_.assign(size, Slot{});
  // Counting sort by cell: first the size of every cell, then the texts in
  // ascending order, so each cell lists its texts in data-set order.
  std::vector<int32_t> slot_of(static_cast<size_t>(n), -1);
  for (int32_t i = 0; i < n; ++i) {
    const TJwwEntText& t = jg.EntText[i];
    const int64_t layer = LayerKeyOf(t.att);
    if (!IsCodeText(t) || layer < 0 || layer > 255 || !std::isfinite(t.x1) ||
        !std::isfinite(t.y1)) {
      continue;
    }
    const int32_t k = static_cast<int32_t>(layer);
    const int64_t cx = CellOf(t.x1), cy = CellOf(t.y1);
    const size_t s = SlotOf(k, cx, cy);
    if (slots_[s].layer < 0) slots_[s] = Slot{cx, cy, k, 0, 0};
    ++slots_[s].end;  // the cell's size for now
    slot_of[i] = static_cast<int32_t>(s);
  }
  int32_t at = 0;
  for (Slot& slot : slots_) {
    if (slot.layer < 0) continue;
    slot.begin = at;
    at += slot.end;
    slot.end = slot.begin;  // advanced to the true end while filling
  }
  entries_.resize(static_cast<size_t>(at));
  for (int32_t i = 0; i < n; ++i) {
    if (slot_of[i] < 0) continue;
    const TJwwEntText& t = jg.EntText[i];
    entries_[slots_[slot_of[i]].end++] = Entry{t.x1, t.y1, i};
  }
}

int32_t CodeTextIndex::Find(int32_t k, double x, double y) const {
  if (k < 0 || k > 255 || !std::isfinite(x) || !std::isfinite(y) || entries_.empty()) {
    return -1;
  }
  const auto [x0, x1] = ReachOf(x);
  const auto [y0, y1] = ReachOf(y);
  int32_t best = -1;
  for (int64_t cx = x0; cx <= x1; ++cx) {
    for (int64_t cy = y0; cy <= y1; ++cy) {
      const Slot& slot = slots_[SlotOf(k, cx, cy)];
      if (slot.layer < 0) continue;
      // Latest first: the first match is this cell's latest.
      for (int32_t p = slot.end - 1; p >= slot.begin; --p) {
        const Entry& e = entries_[p];
        if (e.text <= best) break;
        if (SamePointTol(4, e.x, e.y, x, y)) {
          best = e.text;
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
