#pragma once
// What the view marks over the model for its tools: where a section cut
// meets the model, and the ends of a measure with the line between them.
#include <array>
#include <vector>

#include "camera/Scene.h"
#include "util/Points.h"

namespace vilk {

struct TViewMarks {
  std::vector<T3DPoint> cutSegments;  // pairs: where the cut meets faces
  std::vector<T3DPoint> cutPoints;    // where it meets lines
  std::vector<T3DPoint> measure;      // the measure's ends picked so far (0 to 2)
};

// The clip plane that keeps scene points at model height `z` and below,
// for glClipPlane under the frame's model-view matrix.
std::array<double, 4> SectionPlane(const TSceneMap& map, double z);

// Draws `marks` over the frame (the frame's matrices loaded): the cut in
// red where it can be seen, the measure in yellow in front of everything.
void DrawViewMarks(const TSceneMap& map, const TViewMarks& marks);

}  // namespace vilk
