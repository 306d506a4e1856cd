#include "convert/Surfaces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace vilk {

namespace {

// The helpers take a face of a fixed corner count N as references to its
// corners where they lie: walking round it needs no division by a run-time
// count, and no corner is copied (a caller has often just written them,
// and reading them back whole at once would wait for those writes). A
// face is added for almost every segment of every curve with surfaces on,
// so the helpers are inline: each public adder becomes one function.
template <size_t N>
using Corners = std::array<const T3DPoint*, N>;

T3DPoint Minus(const T3DPoint& a, const T3DPoint& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double Dot(const T3DPoint& a, const T3DPoint& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Twice the face's vector area (Newell's normal): its length is twice the
// area, its direction the right-hand normal of the corners' turn.
template <size_t N>
inline T3DPoint AreaVector(const Corners<N>& p) {
  T3DPoint n;
  for (size_t i = 0; i < N; ++i) {
    const T3DPoint& a = *p[i];
    const T3DPoint& b = *p[(i + 1) % N];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;
}

// No area worth a face: below a billionth of the square of its longest
// edge, so that rounding in the corners of a flat face does not make one.
// A non-finite corner also counts as none. area: AreaVector(p).
template <size_t N>
inline bool HasArea(const Corners<N>& p, const T3DPoint& area) {
  double longest = 0;
  for (size_t i = 0; i < N; ++i) {
    const T3DPoint d = Minus(*p[(i + 1) % N], *p[i]);
    longest = std::max(longest, Dot(d, d));
  }
  const double area2 = std::sqrt(Dot(area, area));
  return std::isfinite(area2) && std::isfinite(longest) && longest > 0 && area2 > 1e-9 * longest;
}

template <size_t N>
inline void Store(T3DEntData& model, Colour c, const Corners<N>& p, const T3DPoint& area) {
  if (!HasArea(p, area)) return;
  const Colour t = SurfaceColour(c);
  if constexpr (N == 3) {
    model.AddSurface3(t.r, t.g, t.b, *p[0], *p[1], *p[2]);
  } else {
    model.AddSurface4(t.r, t.g, t.b, *p[0], *p[1], *p[2], *p[3]);
  }
}

template <size_t N>
inline void Store(T3DEntData& model, Colour c, const Corners<N>& p) {
  Store(model, c, p, AreaVector(p));
}

template <size_t N>
inline void StoreOutward(T3DEntData& model, Colour c, Corners<N> p, const T3DPoint& inside) {
  T3DPoint centre;
  for (size_t i = 0; i < N; ++i) {
    centre.x += p[i]->x / static_cast<double>(N);
    centre.y += p[i]->y / static_cast<double>(N);
    centre.z += p[i]->z / static_cast<double>(N);
  }
  const T3DPoint area = AreaVector(p);
  if (Dot(area, Minus(centre, inside)) < 0) {
    // Turned, the corners are summed in another order: the area is made
    // afresh rather than negated, so that it is exactly the turned face's.
    std::reverse(p.begin(), p.end());
    Store(model, c, p);
  } else {
    Store(model, c, p, area);
  }
}

}  // namespace

void AddSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                const T3DPoint& p3) {
  Store(model, c, Corners<3>{&p1, &p2, &p3});
}

void AddSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                const T3DPoint& p3, const T3DPoint& p4) {
  Store(model, c, Corners<4>{&p1, &p2, &p3, &p4});
}

void AddOutwardSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                       const T3DPoint& p3, const T3DPoint& inside) {
  StoreOutward(model, c, Corners<3>{&p1, &p2, &p3}, inside);
}

void AddOutwardSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                       const T3DPoint& p3, const T3DPoint& p4, const T3DPoint& inside) {
  StoreOutward(model, c, Corners<4>{&p1, &p2, &p3, &p4}, inside);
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
