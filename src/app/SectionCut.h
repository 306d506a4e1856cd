#pragma once
// The section tool's geometry: the levels a section can be put at (the
// layer groups whose names carry a "#lv" level), where a horizontal cut
// meets the model, to be marked in the view, and the model below the cut,
// for a drawing.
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

// What the section leaves of the model, for a drawing of the view as shown:
// each item cut by the plane z = `z`, the part at or below it kept (a face
// keeps its cut edge, which the drawing shows as an edge no other face
// shares), with its colour and layer, in the model's order. `below` is an
// empty store; a face cut to five corners is stored as a quadrilateral and a
// triangle.
void CutBelow(const T3DEntData& model, double z, T3DEntData& below);

}  // namespace vilk
