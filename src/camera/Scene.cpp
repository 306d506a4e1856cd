/*
 * Maps model points into the scene's scaled axes, computes face normals and places the eye from
 * the track bars. The functions keep no state; positions and normals are worked out in double and
 * rounded to single, while the eye stays in double.
 */
#include "camera/Scene.h"

#include <cmath>

#include "util/MyFunc.h"

namespace vilk {

// The finite test is needed besides the sign test, as infinity is also greater than 0.
bool TSceneMap::Usable() const { return std::isfinite(vmax) && vmax > 0; }

bool TSceneMap::ToScene(TSceneVec& out, double x, double y, double z) const {
  const double sx = (y - ycen) / vmax;
  const double sy = z / vmax - 0.5;
  const double sz = (x - xcen) / vmax;
  out = {static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)};
  // Checked after rounding: a huge double can still overflow the single.
  return std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

TSceneVec FaceNormalSingle(const TSceneVec& a, const TSceneVec& b, const TSceneVec& c) {
  const double e1x = static_cast<double>(b[0]) - a[0];
  const double e1y = static_cast<double>(b[1]) - a[1];
  const double e1z = static_cast<double>(b[2]) - a[2];
  const double e2x = static_cast<double>(c[0]) - a[0];
  const double e2y = static_cast<double>(c[1]) - a[1];
  const double e2z = static_cast<double>(c[2]) - a[2];
  const double nx = e1y * e2z - e1z * e2y;
  const double ny = e1z * e2x - e1x * e2z;
  const double nz = e1x * e2y - e1y * e2x;
  const TSceneVec single = {static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)};
  const double length =
      std::sqrt(static_cast<double>(single[0]) * single[0] +
                static_cast<double>(single[1]) * single[1] +
                static_cast<double>(single[2]) * single[2]);
  // The double components are divided by a length taken from the rounded ones, so the order of
  // rounding affects the result. A NaN length fails this test too and returns the raw product.
  if (length > 1e-7) {
    return {static_cast<float>(nx / length), static_cast<float>(ny / length),
            static_cast<float>(nz / length)};
  }
  return single;
}

// d is the horizontal distance, not the full one, so raising the eye by u takes it further from
// the origin. The default bars 20, 0, -45 give d = 2 and an eye near (-1.414, 0, 1.414).
std::array<double, 3> EyePoint(const TCamera& cam) {
  const double d = cam.trackBar1 / 10.0;
  const double u = cam.trackBar2 / 10.0;
  const double a = cam.trackBar3 * kPi / 180.0;
  return {std::sin(a) * d, u, std::cos(a) * d};
}

}  // namespace vilk
