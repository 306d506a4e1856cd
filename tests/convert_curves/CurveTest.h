/*
 * Builds points and measures converted lines for the curve tests, with a comparison whose failure
 * message prints both points.
 */
#pragma once
// Small helpers for the curve converter tests: code lists from literals and
// point comparisons.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "convert/CodeList.h"
#include "model/T3DEntData.h"
#include "util/Text.h"

namespace vilk::test {

inline T3DPoint P(double x, double y, double z) { return {x, y, z}; }

// Each axis is compared on its own, and a NaN on either side fails because no comparison with it
// holds. A tol of 0 asks for equal coordinates.
inline ::testing::AssertionResult Near(const T3DPoint& a, const T3DPoint& b, double tol = 1e-9) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

inline double Length(const T3DLine& l) {
  return std::hypot(l.p2.x - l.p1.x, l.p2.y - l.p1.y, l.p2.z - l.p1.z);
}

}  // namespace vilk::test
