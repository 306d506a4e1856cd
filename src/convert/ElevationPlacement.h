#pragma once
// What the solid converters share on a layer that is an elevation drawing:
// the letter that chooses how depth is measured, the upright fallback of the
// slope line, and the placement of one drawing point with the base level.
#include <cstdint>
#include <initializer_list>

#include "convert/CodeList.h"
#include "convert/LayerSetup.h"
#include "model/T3DTypes.h"

namespace vilk {

// 1 when the last valid item is exactly "h", 2 when it is "v", else 0.
int32_t ElevationModeOf(const CodeList& codes);

// ctx as given while every y lies on or above the slope line's start (within
// 1e-4 of sy1, or greater); otherwise ctx with the slope line replaced by
// the upright line (ox, oy)-(ox, oy + 100), so that an entity reaching below
// a leaning plane's foot is stood upright. Checked in both modes.
TElevation SlopeForEntity(const TElevation& ctx, std::initializer_list<double> ys);

// MapElevationPoint of the drawing point (x, y) at depth d, with the base
// level added to z.
T3DPoint PlaceElevated(int32_t mode, double x, double y, double d, double base,
                       const TElevation& ctx);

}  // namespace vilk
