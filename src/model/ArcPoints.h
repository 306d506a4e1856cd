#pragma once
// The walk along an elliptic arc shared by the curved-surface builders and
// by the converters that build the same shapes point by point: how many
// segments an arc gets, and its points at equal parameter steps.
#include <cstdint>
#include <vector>

#include "model/T3DTypes.h"

namespace vilk {

// Upper bound on the segments of one curve computed from drawing data, so a
// tiny file can never ask for billions of items; real drawings stay far
// below it.
inline constexpr int32_t kMaxCurveSegments = 100000;

// Segment count for a ratio q (sweep divided by segment angle, in any one
// unit): q rounded to the nearest integer, a half going to the even
// neighbour; at least 4, at most kMaxCurveSegments. A non-finite q (NaN or
// infinity) gives 4: the points of such an arc are non-finite anyway and
// never reach the model, so there is no point in walking far.
int32_t SegmentCountOf(double q);

// Segment count of a sweep da (radians, expected >= 0) at a segment angle
// ba (degrees): SegmentCountOf(da / (ba * pi / 180)).
int32_t ArcSegmentCount(double da, double ba);

// Makes a sweep non-negative without changing the arc: for da < 0,
// sa := sa + da and da := -da (the same arc walked from its other end).
void PositiveSweep(double& sa, double& da);

// Fills pts with the n + 1 points of the arc from sa over da (radians) on the
// ellipse of centre (cx, cy), first semi-axis cr, flatness he and tilt ka
// (EllipsePoint). Point 0 lies at sa; the parameter then grows by
// step = da / n, accumulated by adding step each time (not sa + k * step),
// so point n lies at sa + da up to rounding. n < 1 is taken as 1. Previous
// contents of pts are replaced.
void ArcPoints(std::vector<T2DPoint>& pts, double cx, double cy, double cr, double he, double ka,
               double sa, double da, int32_t n);

}  // namespace vilk
