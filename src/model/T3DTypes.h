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

// A colour component as the store holds it. The converters' components lie
// in -255..255 (SplitRGB of any colour value: a negative one, such as a
// solid's own colour -1, gives negative components, which the writers keep
// apart); 16 bits hold them all, and pad to the same item size as 8 bits.
using Component = int16_t;

// Bytes per item: line 56, triangle 80, quadrilateral 104; each item also
// takes a draw-order entry (8) and a layer key (1). A face's `surface`
// (T3DEntData::IsSurface) lies in what would be padding after the colour.
struct T3DLine {
  Component r = 0, g = 0, b = 0;
  T3DPoint p1, p2;
};

struct T3DFace3 {
  Component r = 0, g = 0, b = 0;
  uint8_t surface = 0;
  T3DPoint p1, p2, p3;
};

struct T3DFace4 {
  Component r = 0, g = 0, b = 0;
  uint8_t surface = 0;
  T3DPoint p1, p2, p3, p4;
};

static_assert(sizeof(T3DLine) == 56 && sizeof(T3DFace3) == 80 && sizeof(T3DFace4) == 104 &&
              sizeof(T3DEnt) == 8);

}  // namespace vilk
