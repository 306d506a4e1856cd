#pragma once
// Plain point records: the model's vertices and the geometry helpers'
// arguments. They live here, below every module, so that the helpers need
// nothing from the model.

namespace vilk {

struct T2DPoint {
  double x = 0, y = 0;
};

struct T3DPoint {
  double x = 0, y = 0, z = 0;
};

}  // namespace vilk
