#pragma once
// Plain value records of the 3D model, shared by the model store, the
// converters, the renderer and the exporters (the points: util/Points.h).
#include <cstdint>

#include "util/Points.h"

namespace vilk {

// The kind of a model item, with the codes the draw order stores. A store
// only writes these three; readers still meet other values in hand-made
// stores and skip them (model/ModelWalk.h).
enum class ItemKind : int32_t { Line = 1, Triangle = 2, Quadrilateral = 3 };

// Draw-order entry: et the item's kind; en the index in that kind's list.
struct T3DEnt {
  ItemKind et{};
  int32_t en = 0;
};

struct T3DLine {
  int32_t r = 0, g = 0, b = 0;
  T3DPoint p1, p2;
};

struct T3DFace3 {
  int32_t r = 0, g = 0, b = 0;
  T3DPoint p1, p2, p3;
};

struct T3DFace4 {
  int32_t r = 0, g = 0, b = 0;
  T3DPoint p1, p2, p3, p4;
};

}  // namespace vilk
