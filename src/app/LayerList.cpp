/*
 * Names the held keys in a single call, so that keys and names share an index, then folds them
 * into groups in one pass.
 */
#include "app/LayerList.h"

namespace vilk {

std::vector<TLayerGroupEntry> ListLayers(const TLayerSet& held, const LayerNames& names) {
  std::vector<uint8_t> keys;
  for (size_t k = 0; k < held.size(); ++k) {
    if (held.test(k)) keys.push_back(static_cast<uint8_t>(k));
  }
  const std::vector<LayerDisplayName> shown = LayerDisplayNames(names, keys);
  std::vector<TLayerGroupEntry> groups;
  for (size_t i = 0; i < keys.size(); ++i) {
    const int32_t group = keys[i] >> 4;
    // Keys ascend, so a group's layers are adjacent and checking the last group suffices: 0x1F,
    // then 0x20, opens group 2.
    if (groups.empty() || groups.back().group != group) {
      groups.push_back({group, FromUtf8(shown[i].group), {}});
    }
    groups.back().layers.push_back({keys[i], FromUtf8(shown[i].layer)});
  }
  return groups;
}

}  // namespace vilk
