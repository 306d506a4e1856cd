#pragma once
// What a layer contributes to every entity on it: the base level and default
// code text from "#lv" and "#lh" names, and the elevation set-up from its
// colour-5 and colour-6 auxiliary lines and points.
#include <cstdint>
#include <span>

#include "convert/ConvertOptions.h"
#include "util/Text.h"

namespace vilk {

class TJGdata;
class WallOutlines;

// Elevation set-up of a layer: elevation mode (a colour-5 auxiliary line),
// placement line px1..py2, elevation origin ox, oy, slope line sx1..sy2.
// All coordinates are 0 on a layer that provides nothing for them.
struct TElevation {
  bool elev = false;
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  double ox = 0, oy = 0;
  double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
};

// Everything a converter needs of the layer its entity lies on, and the
// switches of the conversion it belongs to.
struct LayerSetup {
  double f = 1;            // unit factor: code numbers times f are plan units
  double base = 0;         // base level, in plan units
  TElevation ctx;          // elevation set-up
  ConvertOptions options;  // the same for every layer of one conversion
  // With surfaces, where the layer's walls are collected to face out of
  // the outlines they close; null without.
  WallOutlines* walls = nullptr;
};

struct LayerNameCodes {
  double base = 0;  // in plan units (already multiplied by the unit factor)
  Text deftext;     // lower-cased; empty when the layer has none
};

// Base level and default code text of layer key k (0..255). The "#lv"
// numbers of the group name and of the layer name are summed; a layer name
// "#lh..." gives the rest of the name, with ",0" appended when it has no ",".
LayerNameCodes LayerCodes(const TJGdata& jg, int32_t k, double f);

// The elevation set-up of one layer. layer lists the layer's positions in
// jg.EntNo in data-set order; the scan walks it backwards so that of several
// candidates for a role the latest wins.
TElevation ScanElevation(const TJGdata& jg, std::span<const int32_t> layer);

}  // namespace vilk
