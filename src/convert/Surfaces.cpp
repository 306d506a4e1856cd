#include "convert/Surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace vilk {

namespace {

// The helpers take a face of a fixed corner count N, so that walking round
// its corners needs no division by a run-time count (a face is added for
// almost every segment of every curve with surfaces on).

T3DPoint Minus(const T3DPoint& a, const T3DPoint& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double Dot(const T3DPoint& a, const T3DPoint& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Twice the face's vector area (Newell's normal): its length is twice the
// area, its direction the right-hand normal of the corners' turn.
template <size_t N>
T3DPoint AreaVector(std::span<const T3DPoint, N> p) {
  T3DPoint n;
  for (size_t i = 0; i < N; ++i) {
    const T3DPoint& a = p[i];
    const T3DPoint& b = p[(i + 1) % N];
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
bool HasArea(std::span<const T3DPoint, N> p, const T3DPoint& area) {
  double longest = 0;
  for (size_t i = 0; i < N; ++i) {
    const T3DPoint d = Minus(p[(i + 1) % N], p[i]);
    longest = std::max(longest, Dot(d, d));
  }
  const double area2 = std::sqrt(Dot(area, area));
  return std::isfinite(area2) && std::isfinite(longest) && longest > 0 && area2 > 1e-9 * longest;
}

template <size_t N>
void Store(T3DEntData& model, Colour c, std::span<const T3DPoint, N> p, const T3DPoint& area) {
  if (!HasArea(p, area)) return;
  const Colour t = SurfaceColour(c);
  if constexpr (N == 3) {
    model.AddSurface3(t.r, t.g, t.b, p[0], p[1], p[2]);
  } else {
    model.AddSurface4(t.r, t.g, t.b, p[0], p[1], p[2], p[3]);
  }
}

template <size_t N>
void Store(T3DEntData& model, Colour c, std::span<const T3DPoint, N> p) {
  Store(model, c, p, AreaVector(p));
}

// The corners are read where they lie, not copied first: a caller has
// just written them, and reading them back whole at once would wait for
// those writes.
template <size_t N>
void StoreOutward(T3DEntData& model, Colour c, std::span<const T3DPoint, N> corners,
                  const T3DPoint& inside) {
  T3DPoint centre;
  for (size_t i = 0; i < N; ++i) {
    centre.x += corners[i].x / static_cast<double>(N);
    centre.y += corners[i].y / static_cast<double>(N);
    centre.z += corners[i].z / static_cast<double>(N);
  }
  const T3DPoint area = AreaVector(corners);
  if (Dot(area, Minus(centre, inside)) < 0) {
    // Turned, the corners are summed in another order: the area is made
    // afresh rather than negated, so that it is exactly the turned face's.
    T3DPoint p[N];
    std::reverse_copy(corners.begin(), corners.end(), p);
    Store(model, c, std::span<const T3DPoint, N>(p));
  } else {
    Store(model, c, corners, area);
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
  Store(model, c, std::span<const T3DPoint, 3>(p));
}

void AddSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                const T3DPoint& p3, const T3DPoint& p4) {
  const T3DPoint p[4] = {p1, p2, p3, p4};
  Store(model, c, std::span<const T3DPoint, 4>(p));
}

void AddOutwardSurface(T3DEntData& model, Colour c, std::span<const T3DPoint> corners,
                       const T3DPoint& inside) {
  // Fewer than three corners have no area; past four only four are taken.
  if (corners.size() == 3) {
    StoreOutward(model, c, corners.first<3>(), inside);
  } else if (corners.size() >= 4) {
    StoreOutward(model, c, corners.first<4>(), inside);
  }
}

void AddPrismSides(T3DEntData& model, Colour c, std::span<const T3DPoint> bottom,
                   std::span<const T3DPoint> top, bool outward) {
  const size_t n = std::min(bottom.size(), top.size());
  for (size_t k = 0; k < n; ++k) {
    const size_t j = (k + 1) % n;
    if (outward) {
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
  return twice > 0 ? 1 : twice < 0 ? -1 : 0;
}

}  // namespace vilk
