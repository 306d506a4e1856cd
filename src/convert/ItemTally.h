#pragma once
// Where a conversion's items came from: per layer and per code text, so
// that a drawing that asks for more than the item budget can be told where
// (a single code such as a curve's division count may ask for millions).
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "convert/Make3DData.h"

namespace vilk {

class TItemTally {
 public:
  struct Entry {
    int32_t layer = 0;  // layer key 0..255
    int64_t items = 0;
    Text text;          // the code text as found (code texts only)
    bool operator==(const Entry&) const = default;
  };

  // Counts what `conv` converts from `jg` from now on (both must outlive
  // the counting); keeps an observer of code-text lookups set before,
  // calling it first. Items an entity made count for its layer and for
  // every code text found at its points; equal texts of one layer count as
  // one.
  void Watch(TConverter& conv, const TJGdata& jg);
  void Clear();

  // The n layers, and the n code texts, with the most items, most first
  // (ties: lower layer, then text, first); none with no item.
  std::vector<Entry> TopLayers(size_t n) const;
  std::vector<Entry> TopCodeTexts(size_t n) const;

 private:
  std::array<int64_t, 256> layers_{};
  std::map<std::pair<int32_t, Text>, int64_t> texts_;
  // Code texts found for the entity being converted.
  std::vector<std::pair<int32_t, Text>> found_;
};

}  // namespace vilk
