#pragma once
// What a layer contributes to every entity on it: the base level and default
// code text from "#lv" and "#lh" names, and the elevation set-up from its
// colour-5 and colour-6 auxiliary lines and points.
#include <cstdint>
#include <span>

#include "convert/CodeList.h"
#include "exchange/JwwGaibu.h"

namespace vilk {

struct TLayerCodes {
  double base = 0;  // in plan units (already multiplied by the unit factor)
  Text deftext;     // lower-cased; empty when the layer has none
};

// Base level and default code text of layer key k (0..255). The "#lv"
// numbers of the group name and of the layer name are summed; a layer name
// "#lh..." gives the rest of the name, with ",0" appended when it has no ",".
TLayerCodes LayerCodes(const TJGdata& jg, int32_t k, double f);

// The elevation set-up of one layer. layer lists the layer's positions in
// jg.EntNo in data-set order; the scan walks it backwards so that of several
// candidates for a role the latest wins.
TElevation ScanElevation(const TJGdata& jg, std::span<const int32_t> layer);

}  // namespace vilk
