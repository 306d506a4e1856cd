#pragma once
// Sets of layers by key (layer group * 16 + layer, as T3DEntData::enLay
// records them), and the part of a model on some of its layers.
#include <bitset>

#include "model/T3DEntData.h"

namespace vilk {

using TLayerSet = std::bitset<256>;

// The keys of the layers that hold at least one item (an item without a
// recorded key counts as layer 0).
TLayerSet LayersHeld(const T3DEntData& model);

// Fills `to` (emptied first) with the items of `from` whose layer is not in
// `hidden`, in store order, each with its key and its mark as an added
// surface, as a conversion of a drawing holding only the shown layers would
// have stored them. The item budget and an exceeded budget carry over, so a
// part of a model cut short is no more saved than the whole.
void CopyShownLayers(const T3DEntData& from, const TLayerSet& hidden, T3DEntData& to);

}  // namespace vilk
