#pragma once
// Finds code texts by position in constant time per point: texts of number 8
// or 9 are bucketed by (layer key, cell of their start point). A lookup gives
// exactly the text the plain backwards scan gives (ScanCodeText): the latest
// one in the data set whose start lies within 1e-4 of the point in x and in
// y, the tolerance inclusive as SamePointTol computes it.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace vilk {

class CodeTextIndex {
 public:
  // Indexes the texts of jg. Positions, numbers and layers of the texts must
  // not change while the index is in use (their content may).
  void Build(const TJGdata& jg);
  void Clear();

  // Index in jg.EntText of the code text at (x, y) on layer key k, or -1.
  // A point or text with a non-finite coordinate never matches.
  int32_t Find(const TJGdata& jg, int64_t k, double x, double y) const;

 private:
  struct Key {
    int64_t layer, cx, cy;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  struct Range {
    int32_t begin, end;
  };

  static Key KeyOf(int64_t layer, double x, double y);

  std::unordered_map<Key, Range, KeyHash> cells_;
  std::vector<int32_t> texts_;  // text indices, ascending within each cell
};

// The reference lookup: walks jg.EntText from the last text to the first.
int32_t ScanCodeText(const TJGdata& jg, int64_t k, double x, double y);

// Layer key of an entity, LGrp * 16 + Lay, wide enough for any stored value.
inline int64_t LayerKeyOf(const TJwwEntAttr& att) {
  return static_cast<int64_t>(att.LGrp) * 16 + att.Lay;
}

}  // namespace vilk
