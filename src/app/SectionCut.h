#pragma once
// The section tool's geometry: the levels a section can be put at (the
// layer groups whose names carry a "#lv" level) and where a horizontal cut
// meets the model, to be marked in the view.
#include <vector>

#include "exchange/JwwGaibu.h"
#include "model/LayerSet.h"
#include "model/T3DEntData.h"
#include "util/Text.h"

namespace vilk {

struct TSectionLevel {
  Text caption;  // the group's name without its "#lv" directive ("2階")
  double z = 0;  // the level, model units
};

// The layer groups of `jg` whose names carry a "#lv" level, in group
// order, at level times `f` (the conversion's unit factor).
std::vector<TSectionLevel> SectionLevels(const TJGdata& jg, double f);

// A level's cut lies this far above its floor (1.2 m at full size, where a
// plan cuts a storey's walls and windows), in model units for scale `scl`.
double CutAboveFloor(double scl);

// Where the plane z = `z` meets the shown items: a segment (two points)
// across each face it passes through, and a point for each line.
struct TSectionMarks {
  std::vector<T3DPoint> segments;  // pairs
  std::vector<T3DPoint> points;
};
TSectionMarks SectionMarks(const T3DEntData& model, const TLayerSet& hidden, double z);

}  // namespace vilk
