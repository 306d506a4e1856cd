#pragma once
// The geometry of the 3D view without any graphics call: how model points
// become scene points, the single-precision face normal and the camera.
// Scene axes: X = model y, Y (up) = model height, Z = model x, all scaled so
// that half of the larger plan side is 1 and model height 0 lies at -0.5.
#include <array>
#include <cstdint>

#include "model/T3DTypes.h"

namespace vilk {

using TSceneVec = std::array<float, 3>;

// Plan centre and half of the larger plan side, as the conversion sets them.
struct TSceneMap {
  double xcen = 0, ycen = 0, vmax = 0;

  // False when vmax is 0, negative or not finite: the view then draws the
  // background only, so no non-finite coordinate reaches the graphics side.
  bool Usable() const;

  // The scene point of a model point, computed in double and rounded to
  // single. Returns false (out unspecified) when a component is not finite.
  bool ToScene(TSceneVec& out, double x, double y, double z) const;
  bool ToScene(TSceneVec& out, const T3DPoint& p) const { return ToScene(out, p.x, p.y, p.z); }
};

// Unit normal of the face a, b, c: differences and cross product in double,
// length from the single-precision components; at a length of 1e-7 or less
// the un-normalised single cross product is the result (degenerate faces).
TSceneVec FaceNormalSingle(const TSceneVec& a, const TSceneVec& b, const TSceneVec& c);

// The three track bars of the window: distance 1..200, height -100..100,
// horizontal angle -360..360 in degrees.
struct TCamera {
  int32_t trackBar1 = 20, trackBar2 = 0, trackBar3 = -45;
  bool operator==(const TCamera&) const = default;
};

// The eye in scene coordinates: (sin a * d, u, cos a * d) with d = TrackBar1 / 10,
// u = TrackBar2 / 10 and a = TrackBar3 in radians. The eye looks at the origin.
std::array<double, 3> EyePoint(const TCamera& cam);

}  // namespace vilk
