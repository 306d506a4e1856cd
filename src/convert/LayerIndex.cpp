/*
 * Groups entity positions by layer key with a counting sort: one pass counts, running sums give
 * the bucket starts, a second pass fills. Layer returns a view into items_, so a later Build
 * invalidates it.
 */
#include "convert/LayerIndex.h"

#include <algorithm>

#include "convert/CodeTextIndex.h"

namespace vilk {

int32_t EntNoCount(const TJGdata& jg) {
  return static_cast<int32_t>(
      std::min<size_t>(static_cast<size_t>(std::max(jg.EntN, 0)), jg.EntNo.size()));
}

void LayerIndex::Build(const TJGdata& jg) {
  const int32_t n = EntNoCount(jg);
  std::vector<int16_t> key(static_cast<size_t>(n), -1);
  std::array<int32_t, 257> sizes{};
  for (int32_t i = 0; i < n; ++i) {
    const TJwwEntAttr* att = jg.EntAttr(jg.EntNo[i].yn, jg.EntNo[i].no);
    if (att == nullptr) continue;
    const int64_t k = LayerKeyOf(*att);
    if (k < 0 || k > 255) continue;
    key[i] = static_cast<int16_t>(k);
    ++sizes[k];
  }
  begin_[0] = 0;
  // Sizes 2, 0, 3 for keys 0 to 2 give starts 0, 2, 2 and then 5; an empty layer has equal bounds.
  for (int32_t k = 0; k < 256; ++k) begin_[k + 1] = begin_[k] + sizes[k];
  items_.assign(static_cast<size_t>(begin_[256]), 0);
  std::array<int32_t, 256> fill{};
  // Filling advances this copy, because Layer still needs the starts in begin_.
  std::copy(begin_.begin(), begin_.begin() + 256, fill.begin());
  for (int32_t i = 0; i < n; ++i) {
    if (key[i] >= 0) items_[fill[key[i]]++] = i;
  }
}

std::span<const int32_t> LayerIndex::Layer(int32_t k) const {
  if (k < 0 || k > 255 || items_.empty()) return {};
  return {items_.data() + begin_[k], items_.data() + begin_[k + 1]};
}

}  // namespace vilk
