#pragma once
// The walk along a circle, an arc or a spiral shared by the flat and the
// upright curve converters: the points of the ellipse, the spiral's running
// state, and the order in which one step's lines are emitted.
#include <cstdint>

#include "convert/ArcCodes.h"
#include "convert/Colour.h"
#include "convert/Surfaces.h"
#include "model/T3DEntData.h"

namespace vilk {

// EllipsePointDeg as a value.
T2DPoint EllipseAt(double cx, double cy, double r, double he, double ka, double ang);

// A spiral's running state: it moves in `n` equal steps from the first
// ellipse to the second of the code list while turning by the sweep.
struct SpiralWalk {
  int32_t n = 4;
  double ang = 0;   // angle, degrees
  double lev = 0;   // height or depth, unscaled code units
  double x = 0;     // centre
  double y = 0;
  double rad = 0;   // radius
  double semi = 0;  // other semi-axis
  double flat = 1;  // flatness: semi / rad, 1 where rad is 0
  double inc_ang = 0, inc_lev = 0, inc_x = 0, inc_y = 0, inc_rad = 0, inc_semi = 0;

  // One step on; every value grows by its increment (by repeated addition).
  void Advance();
};

// Starts a spiral of c (which must be in spiral mode) at angle sa, level
// lev0 and the first ellipse: centre (cx, cy), radius cr, other semi-axis
// semi0 with flatness flat0 at the start. Over its steps the level moves by
// dlev, the ellipse to c's second ellipse and the angle by c.sweep (signed).
SpiralWalk StartSpiral(const ArcCodes& c, double sa, double lev0, double dlev, double cx,
                        double cy, double cr, double semi0, double flat0);

// One step of an arc: the chords A0-A1 and B0-B1 when chords are on, then
// the connecting lines A0-B0 and A1-B1.
void EmitArcStep(T3DEntData& model, Colour colour, bool chords, const T3DPoint& a0,
                 const T3DPoint& a1, const T3DPoint& b0, const T3DPoint& b1);

// One step of a spiral: the chords A0-A1 and B0-B1 when chords are on, then
// the rung A1-B1.
void EmitSpiralStep(T3DEntData& model, Colour colour, bool chords, const T3DPoint& a0,
                    const T3DPoint& a1, const T3DPoint& b0, const T3DPoint& b1);

// Emits the whole spiral w, step by step (EmitSpiralStep), with surfaces
// also the band between the two spirals, one quadrilateral per step.
// place(w, a, u) gives the points on the first and the second ellipse for
// w's current state: once at the start, then after every Advance.
template <class Place>
void EmitSpiral(T3DEntData& model, Colour colour, bool chords, bool surfaces, SpiralWalk w,
                Place place) {
  T3DPoint a0, b0, a1, b1;
  place(w, a0, b0);
  for (int32_t k = 1; k <= w.n; ++k) {
    w.Advance();
    place(w, a1, b1);
    EmitSpiralStep(model, colour, chords, a0, a1, b0, b1);
    if (surfaces) AddSurface(model, colour, a0, a1, b1, b0);
    a0 = a1;
    b0 = b1;
  }
}

}  // namespace vilk
