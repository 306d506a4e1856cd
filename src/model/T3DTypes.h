#pragma once
// Plain value records of the 3D model, shared by the model store, the
// converters, the geometry helpers, the renderer and the exporters.
#include <cstdint>

namespace vilk {

struct T2DPoint {
  double x = 0, y = 0;
};

struct T3DPoint {
  double x = 0, y = 0, z = 0;
};

// Draw-order entry: et 1 line, 2 triangle, 3 quadrilateral; en the index in
// that kind's list.
struct T3DEnt {
  int32_t et = 0;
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
