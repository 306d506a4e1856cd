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

// A code list and its count, as the driver hands them over.
struct Codes {
  CodeList list{};
  int32_t count = 0;
};

inline Codes MakeCodes(std::initializer_list<std::string_view> items) {
  Codes c;
  for (const std::string_view item : items) c.list[static_cast<size_t>(c.count++)] = FromUtf8(item);
  return c;
}

inline T3DPoint P(double x, double y, double z) { return {x, y, z}; }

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
