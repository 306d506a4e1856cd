/*
 * Sets up a spiral's state, moves it step by step, and hands the lines between two neighbouring
 * positions of a curve to the model.
 */
#include "convert/ArcWalk.h"

#include "util/MyFunc.h"

namespace vilk {

T2DPoint EllipseAt(double cx, double cy, double r, double he, double ka, double ang) {
  T2DPoint p;
  EllipsePointDeg(p.x, p.y, cx, cy, r, he, ka, ang);
  return p;
}

void SpiralWalk::Advance() {
  ang += inc_ang;
  lev += inc_lev;
  x += inc_x;
  y += inc_y;
  rad += inc_rad;
  semi += inc_semi;
  // Must follow the two lines above, as it is the ratio of the new values.
  flat = Flatness(semi, rad);
}

SpiralWalk StartSpiral(const ArcCodes& c, double sa, double lev0, double dlev, double cx,
                        double cy, double cr, double semi0, double flat0) {
  SpiralWalk w;
  w.n = ArcStepCount(c.sweep, c.step.step);
  const double n = w.n;
  w.ang = sa;
  w.lev = lev0;
  w.x = cx;
  w.y = cy;
  w.rad = cr;
  w.semi = semi0;
  w.flat = flat0;
  w.inc_ang = c.sweep / n;
  w.inc_lev = dlev / n;
  w.inc_x = c.dx / n;
  w.inc_y = c.dy / n;
  w.inc_rad = (c.r2 - cr) / n;
  // The semi-axis moves evenly, not the flatness: from 10 by 10 to 20 by 5, halfway is 15 by 7.5,
  // flatness 0.5.
  w.inc_semi = (c.r2 * c.he2 - semi0) / n;
  return w;
}

void EmitArcStep(T3DEntData& model, Colour colour, bool chords, const T3DPoint& a0,
                 const T3DPoint& a1, const T3DPoint& b0, const T3DPoint& b1) {
  const auto [r, g, b] = colour;
  if (chords) {
    model.AddLine(r, g, b, a0, a1);
    model.AddLine(r, g, b, b0, b1);
  }
  model.AddLine(r, g, b, a0, b0);
  model.AddLine(r, g, b, a1, b1);
}

void EmitSpiralStep(T3DEntData& model, Colour colour, bool chords, const T3DPoint& a0,
                    const T3DPoint& a1, const T3DPoint& b0, const T3DPoint& b1) {
  const auto [r, g, b] = colour;
  if (chords) {
    model.AddLine(r, g, b, a0, a1);
    model.AddLine(r, g, b, b0, b1);
  }
  // A0-B0 is left out because, after the first step, it is the A1-B1 of the step before.
  model.AddLine(r, g, b, a1, b1);
}

}  // namespace vilk
