#pragma once
// Small builders shared by the solid converter tests: code lists from plain
// strings, point checks and elevation set-ups.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "convert/CodeList.h"
#include "convert/LayerSetup.h"
#include "model/T3DEntData.h"
#include "util/Text.h"

namespace vilk::test {

inline void ExpectPoint(const T3DPoint& p, double x, double y, double z, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

inline bool SamePoint(const T3DPoint& a, const T3DPoint& b, double tol = 1e-9) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
         std::fabs(a.z - b.z) <= tol;
}

// Elevation drawing stood upright along +x from the origin: a drawing point
// (x, y) at depth d lands at (x, -d, y).
inline TElevation UprightAlongX() {
  TElevation e;
  e.elev = true;
  e.px2 = 100;
  e.sx2 = 0;
  e.sy2 = 100;
  return e;
}

}  // namespace vilk::test
