#pragma once
// What the layers tool window (画層) lists: the layers that hold items,
// under their layer groups, by their display names.
#include <cstdint>
#include <vector>

#include "export/LayerGroups.h"
#include "model/LayerSet.h"
#include "util/Text.h"

namespace vilk {

// The tool window's title and its two buttons.
inline constexpr char16_t kLayersTitle[] = u"画層";
inline constexpr char16_t kShowAllLayersCaption[] = u"すべて表示 (&A)";
inline constexpr char16_t kHideAllLayersCaption[] = u"すべて非表示 (&N)";

struct TLayerEntry {
  uint8_t key = 0;  // layer group * 16 + layer
  Text name;        // the layer part of its display name
};

struct TLayerGroupEntry {
  int32_t group = 0;  // 0 to 15
  Text name;          // the group part of its first layer's display name
  std::vector<TLayerEntry> layers;  // ascending key
};

// The layers of `held` in ascending key, grouped; groups without a held
// layer are left out.
std::vector<TLayerGroupEntry> ListLayers(const TLayerSet& held, const LayerNames& names);

}  // namespace vilk
