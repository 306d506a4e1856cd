#pragma once
// Finds code texts by position in constant time per point: texts of number 8
// or 9 on layer keys 0..255 are bucketed by (layer key, cell of their start
// point), cells ten times the tolerance wide, so that a lookup tests only
// the texts within about a thousandth of the point. A lookup gives exactly the text the plain backwards scan gives
// (ScanCodeText): the latest one in the data set whose start lies within
// 1e-4 of the point in x and in y, the tolerance inclusive as SamePointTol
// computes it.
#include <cstdint>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace vilk {

class CodeTextIndex {
 public:
  // Indexes the texts of jg. Positions, numbers and layers of the texts must
  // not change while the index is in use (their content may).
  void Build(const TJGdata& jg);
  void Clear();

  // Index in jg.EntText of the code text at (x, y) on layer key k (0..255;
  // any other key finds nothing), or -1. A point or text with a non-finite
  // coordinate never matches.
  int32_t Find(int32_t k, double x, double y) const;

 private:
  // One cell of the open-addressing table; layer < 0 marks a free slot.
  // Kept small: lookups are bound by memory, not arithmetic.
  struct Slot {
    int64_t cx = 0, cy = 0;
    int32_t layer = -1;
    int32_t begin = 0, end = 0;
  };
  // A text's start point beside its index, so the tolerance test reads the
  // cell's own memory only.
  struct Entry {
    double x, y;
    int32_t text;
  };

  static uint32_t Hash(int32_t layer, int64_t cx, int64_t cy);
  // The slot holding the cell, or the free slot where it belongs.
  size_t SlotOf(int32_t layer, int64_t cx, int64_t cy) const;

  std::vector<Slot> slots_;     // a power of two long, at most half full
  std::vector<Entry> entries_;  // ascending text index within each cell
};

// The reference lookup: walks jg.EntText from the last text to the first.
int32_t ScanCodeText(const TJGdata& jg, int64_t k, double x, double y);

// Layer key of an entity, LGrp * 16 + Lay, wide enough for any stored value.
inline int64_t LayerKeyOf(const TJwwEntAttr& att) {
  return static_cast<int64_t>(att.LGrp) * 16 + att.Lay;
}

}  // namespace vilk
