#pragma once
// The code items that circles, arcs and upright arcs read alike: the angle
// step, the second ellipse and the spiral items, and the step counts that
// follow from them. One reading serves all three converters so that a code
// text means the same on an arc lying flat and on one standing upright.
#include <cstdint>

#include "convert/CodeList.h"

namespace vilk {

// Item 2: its integer part t (cut toward zero) gives the step abs(t) when
// 1 <= abs(t) <= 90, else 15 degrees; t < 0 turns the chords off.
// Without item 2 (count < 3): 15 degrees, chords on.
struct ArcStep {
  double step = 15;
  bool chords = true;
};
// count: the items that count, codes.count or fewer.
ArcStep ReadArcStep(const CodeList& codes, int32_t count);

// Items 2 to 10 of a circle's or an arc's centre code list.
struct ArcCodes {
  int32_t count = 0;    // the count with a trailing "h" or "v" dropped
  int32_t mode = 0;     // that letter: 1 "h", 2 "v", 0 none
  ArcStep step;         // item 2
  double dx = 0;        // item 3 scaled: x offset of the second centre
  double dy = 0;        // item 4 scaled: y offset of the second centre
  double r2 = 0;        // second radius: item 5 scaled if above 1e-10, else cr
  double he2 = 1;       // second flatness (see ReadArcCodes)
  bool spiral = false;  // item 7 not 0 within 1e-4
  double sweep = 0;     // item 7: spiral sweep in degrees, unscaled
  double dr = 0;        // item 8 scaled: radial offset of the second spiral
  double dh = 0;        // item 9 unscaled: height or depth offset of the second spiral
  double da = 0;        // item 10: angular offset of the second spiral, degrees

  // Item k of the list read, as a number below `count`, else 0.
  double Item(const CodeList& codes, int32_t k) const;
};

// Reads items 2 to 10 below the count (f the unit factor, cr the entity's
// radius). The second flatness starts as `he` and becomes 1 when item 5 is
// taken, then item 6 (scaled) divided by the second radius when item 6 is
// taken. Items 5 and 6 are taken when their scaled values exceed 1e-10.
ArcCodes ReadArcCodes(const CodeList& codes, double f, double cr, double he);

// semi / r, or 1 when r is 0 (an ellipse of radius 0 is its centre point
// whatever its flatness) or when the quotient is not finite.
double Flatness(double semi, double r);

// Normal mode: the swept angle from sa to ea (both already in 0 ... 360):
// a full turn when they coincide or lie 360 apart within 1e-10, else the
// counter-clockwise sweep in (0, 360).
double ArcSweep(double sa, double ea);

// Steps of an arc or spiral: the integer nearest to sweep / step, at least
// 4, at most kMaxCurveSegments. sweep may be negative (a clockwise spiral);
// its size counts.
int32_t ArcStepCount(double sweep, double step);

}  // namespace vilk
