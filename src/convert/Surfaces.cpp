/*
 * Turns corner lists into tinted faces in the store. The adding functions settle the corner order
 * first and then end in Store, which drops faces without area, tints the colour and picks the
 * three- or four-corner call. PlanTurn adds nothing: its sign tells a caller which way a loop
 * runs, and so what to pass as outward to AddPrismSides.
 */
#include "convert/Surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vilk {

namespace {

T3DPoint Minus(const T3DPoint& a, const T3DPoint& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double Dot(const T3DPoint& a, const T3DPoint& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Twice the face's vector area (Newell's normal): its length is twice the
// area, its direction the right-hand normal of the corners' turn.
T3DPoint AreaVector(std::span<const T3DPoint> p) {
  T3DPoint n;
  for (size_t i = 0; i < p.size(); ++i) {
    const T3DPoint& a = p[i];
    const T3DPoint& b = p[(i + 1) % p.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    // For the unit square (0,0), (1,0), (1,1), (0,1) at height 0 only the third edge counts: (1 -
    // 0) * (1 + 1) = 2, twice the area and pointing up.
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

// No area worth a face: below a billionth of the square of its longest
// edge, so that rounding in the corners of a flat face does not make one.
// A non-finite corner also counts as none.
bool HasArea(std::span<const T3DPoint> p) {
  double longest = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const T3DPoint d = Minus(p[(i + 1) % p.size()], p[i]);
    // This is a squared length, so the limit below scales like an area. A NaN edge can slip past
    // std::max, but it also makes the area NaN, which the finite test refuses.
    longest = std::max(longest, Dot(d, d));
  }
  const T3DPoint n = AreaVector(p);
  const double area2 = std::sqrt(Dot(n, n));
  return std::isfinite(area2) && std::isfinite(longest) && longest > 0 && area2 > 1e-9 * longest;
}

void Store(T3DEntData& model, Colour c, std::span<const T3DPoint> p) {
  if (!HasArea(p)) return;
  const Colour t = SurfaceColour(c);
  if (p.size() == 3) {
    model.AddSurface3(t.r, t.g, t.b, p[0], p[1], p[2]);
  } else {
    model.AddSurface4(t.r, t.g, t.b, p[0], p[1], p[2], p[3]);
  }
}

}  // namespace

Colour SurfaceColour(Colour c) {
  const auto tint = [](int32_t v) { return (std::clamp(v, 0, 255) + 256) / 2; };
  return {tint(c.r), tint(c.g), tint(c.b)};
}

void AddSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                const T3DPoint& p3) {
  const T3DPoint p[3] = {p1, p2, p3};
  Store(model, c, p);
}

void AddSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                const T3DPoint& p3, const T3DPoint& p4) {
  const T3DPoint p[4] = {p1, p2, p3, p4};
  Store(model, c, p);
}

void AddOutwardSurface(T3DEntData& model, Colour c, std::span<const T3DPoint> corners,
                       const T3DPoint& inside) {
  T3DPoint p[4];
  const size_t n = std::min<size_t>(corners.size(), 4);
  std::copy_n(corners.begin(), n, p);
  T3DPoint centre;
  for (size_t i = 0; i < n; ++i) {
    centre.x += p[i].x / static_cast<double>(n);
    centre.y += p[i].y / static_cast<double>(n);
    centre.z += p[i].z / static_cast<double>(n);
  }
  // A negative product means the normal points toward the inside point. Reversing the corners
  // flips it and keeps the same edges; a zero product leaves the order alone.
  if (Dot(AreaVector({p, n}), Minus(centre, inside)) < 0) std::reverse(p, p + n);
  Store(model, c, {p, n});
}

void AddPrismSides(T3DEntData& model, Colour c, std::span<const T3DPoint> bottom,
                   std::span<const T3DPoint> top, bool outward) {
  const size_t n = std::min(bottom.size(), top.size());
  for (size_t k = 0; k < n; ++k) {
    const size_t j = (k + 1) % n;
    if (outward) {
      // Along the bottom edge, then back along the top: an edge running toward +x with the top
      // above gets a normal toward -y, which is outside a counter-clockwise loop.
      AddSurface(model, c, bottom[k], bottom[j], top[j], top[k]);
    } else {
      AddSurface(model, c, bottom[j], bottom[k], top[k], top[j]);
    }
  }
}

int PlanTurn(std::span<const T3DPoint> loop) {
  double twice = 0;
  for (size_t i = 0; i < loop.size(); ++i) {
    const T3DPoint& a = loop[i];
    const T3DPoint& b = loop[(i + 1) % loop.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  // A NaN sum fails both comparisons and so also gives 0.
  return twice > 0 ? 1 : twice < 0 ? -1 : 0;
}

}  // namespace vilk
