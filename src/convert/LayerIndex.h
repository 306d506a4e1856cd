#pragma once
// The entities of each layer key 0..255, bucketed once so that every pass
// over a layer touches only its own entities.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace vilk {

class LayerIndex {
 public:
  // Positions in jg.EntNo of the entities of layer key k (0..255), in
  // data-set order. Entries with an invalid kind or index, or a layer key
  // outside 0..255, belong to no layer.
  void Build(const TJGdata& jg);
  std::span<const int32_t> Layer(int32_t k) const;

 private:
  std::array<int32_t, 257> begin_{};
  std::vector<int32_t> items_;
};

// Number of valid entries of jg.EntNo (the count, bounded by the list).
int32_t EntNoCount(const TJGdata& jg);

}  // namespace vilk
