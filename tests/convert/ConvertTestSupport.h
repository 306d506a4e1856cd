#pragma once
// Small builders shared by the driver's tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "convert/Make3DData.h"
#include "model/T3DEntData.h"
#include "support/GenerateDrawing.h"
#include "util/MyFunc.h"

namespace vilk::test {

// One line of the model as points, for comparing whole outputs.
struct Seg {
  double x1, y1, z1, x2, y2, z2;
};

inline std::vector<Seg> Lines(const T3DEntData& m) {
  std::vector<Seg> out;
  for (int32_t i = 0; i < m.lnN; ++i) {
    const T3DLine& l = m.ln[i];
    out.push_back({l.p1.x, l.p1.y, l.p1.z, l.p2.x, l.p2.y, l.p2.z});
  }
  return out;
}

inline void ExpectLines(const T3DEntData& m, const std::vector<Seg>& want, double tol = 1e-9) {
  const std::vector<Seg> got = Lines(m);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "line " << i);
    EXPECT_NEAR(got[i].x1, want[i].x1, tol);
    EXPECT_NEAR(got[i].y1, want[i].y1, tol);
    EXPECT_NEAR(got[i].z1, want[i].z1, tol);
    EXPECT_NEAR(got[i].x2, want[i].x2, tol);
    EXPECT_NEAR(got[i].y2, want[i].y2, tol);
    EXPECT_NEAR(got[i].z2, want[i].z2, tol);
  }
}

// A data set, a model and a driver over them.
struct Drawing {
  TJGdata jg;
  T3DEntData model;
  TConverter conv{jg, model};
};

}  // namespace vilk::test
