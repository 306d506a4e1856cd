/*
 * Turns a camera over scene coordinates into OpenGL-style matrices, maps model points to pixels
 * and back, and moves the camera for pan, zoom and fit. The factories fill the scene-space state;
 * the matrix methods derive everything from it on demand, so nothing needs refreshing after a
 * change. Project and Unproject go through the same matrix product, one by it and the other by its
 * inverse. Pan and ZoomAt are built on that pair: they unproject pixels at the depth of the view's
 * centre and shift or scale the camera by the result.
 */
#include "camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "util/Constants.h"

namespace vilk {

namespace {

using Vec = std::array<double, 3>;

Vec Add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec Mul(const Vec& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const Vec& a) { return std::sqrt(Dot(a, a)); }
// A zero vector comes back unchanged instead of being divided by zero, so callers may get a result
// of length 0.
Vec Unit(const Vec& a) {
  const double l = Length(a);
  return l > 0 ? Mul(a, 1 / l) : a;
}

// Scene axes are (model y, model z, model x): directions map without the
// extent's shift and scale.
Vec SceneDirection(const T3DPoint& d) { return {d.y, d.z, d.x}; }
// Exact inverse of SceneDirection: scene (X, Y, Z) goes back to model (Z, X, Y). Being a pure
// reordering, it keeps lengths and angles.
T3DPoint ModelDirection(const Vec& s) { return {s[2], s[0], s[1]}; }

// The matrix gluLookAt multiplies onto an identity model-view, with its
// arithmetic: the frame in single precision, then OpenGL's single-precision
// translation by the eye. Bit for bit, so that the design's pictures stay.
TMatrix4 LookAtSingle(const Vec& eye, const Vec& target, const Vec& upHint) {
  // The differences are taken in double and rounded once; subtracting already rounded floats could
  // change the last bits.
  float forward[3] = {static_cast<float>(target[0] - eye[0]), static_cast<float>(target[1] - eye[1]),
                      static_cast<float>(target[2] - eye[2])};
  float up[3] = {static_cast<float>(upHint[0]), static_cast<float>(upHint[1]),
                 static_cast<float>(upHint[2])};
  const auto normalize = [](float v[3]) {
    // The squares are summed in single precision and only the root is taken in double. Widening
    // the sum would alter the rounding.
    const float r = static_cast<float>(std::sqrt(static_cast<double>(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])));
    if (r == 0.0f) return;
    v[0] /= r;
    v[1] /= r;
    v[2] /= r;
  };
  const auto cross = [](const float a[3], const float b[3], float out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
  };
  float side[3];
  normalize(forward);
  cross(forward, up, side);
  normalize(side);
  // The hint only has to be non-parallel to forward: up is rebuilt here perpendicular to both. It
  // needs no normalising, because side and forward are already unit vectors at right angles.
  cross(side, forward, up);
  float m[16] = {side[0], up[0], -forward[0], 0, side[1], up[1], -forward[1], 0,
                 side[2], up[2], -forward[2], 0, 0,       0,     0,           1};
  const float x = static_cast<float>(-eye[0]), y = static_cast<float>(-eye[1]),
              z = static_cast<float>(-eye[2]);
  // Adds rotation times (x, y, z) to the fourth column. For i = 3 the three factors are 0, so
  // m[15] stays 1. The terms are added one by one in float, and their order decides the last bit.
  for (int i = 0; i < 4; ++i) {
    float t = m[i] * x;
    t += m[4 + i] * y;
    t += m[8 + i] * z;
    m[12 + i] += t;
  }
  TMatrix4 out;
  for (int i = 0; i < 16; ++i) out[i] = m[i];
  return out;
}

// Element (row, c) sits at c * 4 + row, so the product applied to a vector acts with b first and a
// second.
TMatrix4 Multiply(const TMatrix4& a, const TMatrix4& b) {
  TMatrix4 r{};
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  }
  return r;
}

std::array<double, 4> Apply(const TMatrix4& m, const std::array<double, 4>& v) {
  std::array<double, 4> r{};
  for (int row = 0; row < 4; ++row) {
    r[row] = m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
  }
  return r;
}

// The inverse by cofactors; a singular matrix gives zeros (unprojected
// points then come out non-finite, never a crash).
TMatrix4 Inverse(const TMatrix4& m) {
  TMatrix4 inv;
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands along the first column, reusing the cofactors above. inv is still undivided here, so
  // this has to come before the division loop.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (det == 0 || !std::isfinite(det)) return TMatrix4{};
  for (double& v : inv) v /= det;
  return inv;
}

// Width below 1 counts as 1 (no aspect ratio of 0), height 0 as 1.
std::array<double, 2> Size(TViewport vp) {
  return {static_cast<double>(std::max(vp.width, 1)), static_cast<double>(std::max(vp.height, 1))};
}

// The aspect ratio as the design computes it, in single precision.
double Aspect(TViewport vp) {
  const auto s = Size(vp);
  return static_cast<double>(static_cast<float>(s[0]) / static_cast<float>(s[1]));
}

// Zoom limits in scene units (the plan's half side is 1).
constexpr double kClosest = 1e-4, kFarthest = 1e4;

}  // namespace

// Rows are right, up, forward, with right x up = -forward. Plan, for example: (1,0,0) x (0,1,0) =
// (0,0,1), the opposite of looking down. A value outside the enumerators falls through to the plan
// frame.
TViewFrame NamedViewFrame(TNamedView view) {
  const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0), r6 = std::sqrt(6.0);
  switch (view) {
    case TNamedView::Plan: return {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
    case TNamedView::South: return {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    case TNamedView::North: return {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    case TNamedView::East: return {{0, 1, 0}, {0, 0, 1}, {-1, 0, 0}};
    case TNamedView::West: return {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}};
    case TNamedView::Isometric:
      return {{1 / r2, 1 / r2, 0}, {-1 / r6, 1 / r6, 2 / r6}, {-1 / r3, 1 / r3, -1 / r3}};
  }
  return {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
}

// Sets just the map, bars and eye; the kind, the target at the scene origin, up, field of view and
// planes come from the member initialisers, so changing those defaults changes this camera.
TViewCamera TViewCamera::Design(const TSceneMap& map, const TCamera& bars) {
  TViewCamera c;
  c.map_ = map;
  c.bars_ = bars;
  const auto e = EyePoint(bars);
  c.eye_ = {e[0], e[1], e[2]};
  return c;
}

// map_ has to be set before the two ToScene calls, which read it.
TViewCamera TViewCamera::Perspective(const TSceneMap& map, const T3DPoint& eye, const T3DPoint& target,
                                     double fovy) {
  TViewCamera c;
  c.kind_ = Kind::Perspective;
  c.map_ = map;
  c.eye_ = c.ToScene(eye);
  c.target_ = c.ToScene(target);
  // Unit length makes forward[1] the cosine of the angle to scene +Y. Near 1 or -1 the cross
  // product with +Y would vanish and leave no side vector, hence the other up hint.
  const Vec forward = Unit(Sub(c.target_, c.eye_));
  // Scene +Y is model +z; straight up or down, model +y (scene +X) instead.
  c.up_ = std::abs(forward[1]) > 1 - 1e-9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
  // The finite test comes first because clamp would let a NaN through.
  c.fovy_ = std::isfinite(fovy) ? std::clamp(fovy, 1.0, 170.0) : 60;
  const double dist = Length(Sub(c.target_, c.eye_));
  // The planes follow the distance: at 5 they are 30 and 0.1, at 20 they are 60 and 0.2, and at
  // 0.5 the near plane drops to 0.05 so that the target stays in front of it.
  c.far_ = std::max(30.0, 3 * dist);
  c.near_ = std::min(c.far_ / 300, dist / 10);
  return c;
}

// target_ stays at the scene origin, which FromScene maps to (xcen, ycen, vmax / 2). The frame's
// vectors are directions, so they are reordered without the map's shift.
TViewCamera TViewCamera::Named(const TSceneMap& map, TNamedView view) {
  TViewCamera c;
  c.kind_ = Kind::Parallel;
  c.map_ = map;
  const TViewFrame f = NamedViewFrame(view);
  c.right_ = SceneDirection(f.right);
  c.up_ = SceneDirection(f.up);
  c.forward_ = SceneDirection(f.forward);
  return c;
}

// Stays in double, unlike TSceneMap::ToScene, so round trips through Unproject don't lose digits
// to single precision. With xcen 100 and vmax 50, model x = 150 becomes scene Z = 1.
TViewCamera::Vec TViewCamera::ToScene(const T3DPoint& p) const {
  return {(p.y - map_.ycen) / map_.vmax, p.z / map_.vmax - 0.5, (p.x - map_.xcen) / map_.vmax};
}

T3DPoint TViewCamera::FromScene(const Vec& s) const {
  return {s[2] * map_.vmax + map_.xcen, s[0] * map_.vmax + map_.ycen, (s[1] + 0.5) * map_.vmax};
}

// Parallel views store their frame; for the others it is derived from eye and target, so it
// follows each move. Cross(s, f) is the true up, which may differ from the hint in up_.
TViewFrame TViewCamera::Frame() const {
  if (kind_ == Kind::Parallel) {
    return {ModelDirection(right_), ModelDirection(up_), ModelDirection(forward_)};
  }
  const Vec f = Unit(Sub(target_, eye_));
  const Vec s = Unit(Cross(f, up_));
  return {ModelDirection(s), ModelDirection(Cross(s, f)), ModelDirection(f)};
}

T3DPoint TViewCamera::Centre() const { return FromScene(target_); }

// Divides half the viewport's height by the scene length it shows, then by vmax to get model
// units. In parallel, height 600, halfHeight_ 1.5 and vmax 100 give 300 / 1.5 / 100 = 2 pixels per
// unit. In perspective that length is dist * tan(fovy / 2), which holds at the target's depth.
double TViewCamera::PixelsPerUnit(TViewport vp) const {
  if (!map_.Usable()) return 0;
  const double half = Size(vp)[1] / 2;
  if (kind_ == Kind::Parallel) return half / halfHeight_ / map_.vmax;
  const double dist = Length(Sub(target_, eye_));
  return half / (dist * std::tan(fovy_ / 2 * kPi / 180)) / map_.vmax;
}

TMatrix4 TViewCamera::ProjectionMatrix(TViewport vp) const {
  const double aspect = Aspect(vp);
  // The depth range is symmetric about the centre, so no translation is needed: eye-space z =
  // -depth_ maps to +1 (far) and +depth_ to -1 (near).
  if (kind_ == Kind::Parallel) {
    const double hw = halfHeight_ * aspect;
    return {1 / hw, 0, 0, 0, 0, 1 / halfHeight_, 0, 0, 0, 0, -1 / depth_, 0, 0, 0, 0, 1};
  }
  // gluPerspective's arithmetic, in double (OpenGL rounds to single).
  const double radians = fovy_ / 2 * kPi / 180;
  const double cotangent = std::cos(radians) / std::sin(radians);
  const double deltaZ = far_ - near_;
  // The -1 in the third column puts the distance in front of the eye into w, which Project then
  // divides by.
  return {cotangent / aspect, 0, 0, 0, 0, cotangent, 0, 0, 0, 0, -(far_ + near_) / deltaZ, -1,
          0, 0, -2 * near_ * far_ / deltaZ, 0};
}

TMatrix4 TViewCamera::ModelViewMatrix() const {
  if (kind_ != Kind::Parallel) return LookAtSingle(eye_, target_, up_);
  const Vec& r = right_;
  const Vec& u = up_;
  // Eye space looks along -z, so its third axis is the reverse of forward. The last column moves
  // target_ to the origin; eye_ plays no part in parallel views.
  const Vec b = Mul(forward_, -1);
  return {r[0], u[0], b[0], 0, r[1], u[1], b[1], 0, r[2], u[2], b[2], 0,
          -Dot(r, target_), -Dot(u, target_), -Dot(b, target_), 1};
}

// The normalised y grows upward from the bottom edge, hence the subtraction from the height.
// Normalised (0, 0, 0) on 800 x 600 gives pixel (400, 300) and depth 0.5.
TScreenPoint TViewCamera::Project(const T3DPoint& p, TViewport vp) const {
  const Vec s = ToScene(p);
  const auto clip = Apply(Multiply(ProjectionMatrix(vp), ModelViewMatrix()), {s[0], s[1], s[2], 1});
  const auto size = Size(vp);
  const double nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
  return {(nx + 1) / 2 * size[0], size[1] - (ny + 1) / 2 * size[1], (nz + 1) / 2};
}

// Undoes Project step by step: pixel and depth go back to the -1..1 range, then through the
// inverse, and the division by v[3] removes the perspective scale. With a singular matrix v[3] is
// 0 and the result is non-finite, which Pan and ZoomAt check for.
T3DPoint TViewCamera::Unproject(const TScreenPoint& sp, TViewport vp) const {
  const auto size = Size(vp);
  const std::array<double, 4> ndc = {2 * sp.x / size[0] - 1, 2 * (size[1] - sp.y) / size[1] - 1,
                                     2 * sp.depth - 1, 1};
  const auto v = Apply(Inverse(Multiply(ProjectionMatrix(vp), ModelViewMatrix())), ndc);
  return FromScene({v[0] / v[3], v[1] / v[3], v[2] / v[3]});
}

// Changing the kind is enough to keep the picture, since the matrix methods treat Design and
// Perspective alike and eye, target and planes are already set.
void TViewCamera::LeaveDesign() {
  if (kind_ != Kind::Design) return;
  kind_ = Kind::Perspective;
}

void TViewCamera::Pan(double dx, double dy, TViewport vp) {
  if (!map_.Usable()) return;
  LeaveDesign();
  const double depth = Project(Centre(), vp).depth;
  const auto size = Size(vp);
  const Vec from = ToScene(Unproject({size[0] / 2, size[1] / 2, depth}, vp));
  const Vec to = ToScene(Unproject({size[0] / 2 + dx, size[1] / 2 + dy, depth}, vp));
  // The camera moves against the drag: pulling the picture right shifts eye and target left. Both
  // points are taken at one depth, so the move is parallel to the screen.
  const Vec move = Sub(from, to);
  // One finite dot product proves all three components finite, so a bad viewport position can't
  // spoil the stored camera.
  if (!std::isfinite(Dot(move, move))) return;
  eye_ = Add(eye_, move);
  // Eye and target get the same shift, which keeps direction, distance and therefore the near and
  // far planes valid.
  target_ = Add(target_, move);
}

void TViewCamera::ZoomAt(double x, double y, double factor, TViewport vp) {
  // Written as !(factor > 0) so that NaN is rejected together with zero and negatives.
  if (!map_.Usable() || !(factor > 0) || !std::isfinite(factor)) return;
  LeaveDesign();
  const Vec p = ToScene(Unproject({x, y, Project(Centre(), vp).depth}, vp));
  if (!std::isfinite(Dot(p, p))) return;
  // Scales about p, which itself stays fixed: with factor 2, a point 4 away from p ends up 2 away.
  const auto scaled = [&](const Vec& v) { return Add(p, Mul(Sub(v, p), 1 / factor)); };
  if (kind_ == Kind::Parallel) {
    const double h = halfHeight_ / factor;
    if (h < kClosest || h > kFarthest) return;
    halfHeight_ = h;
    target_ = scaled(target_);
    return;
  }
  // Scaling eye and target alike divides their distance by factor, so the limit can be tested
  // before anything is changed. Beyond the limits the zoom is dropped, not clamped.
  const double dist = Length(Sub(target_, eye_)) / factor;
  if (dist < kClosest || dist > kFarthest) return;
  eye_ = scaled(eye_);
  target_ = scaled(target_);
  far_ = std::max(30.0, 3 * dist);
  near_ = std::min(far_ / 300, dist / 10);
}

void TViewCamera::Fit(const T3DPoint& lo, const T3DPoint& hi, TViewport vp, double margin) {
  if (!map_.Usable()) return;
  LeaveDesign();
  margin = std::clamp(margin, 0.0, 0.45);
  const Vec a = ToScene(lo), b = ToScene(hi);
  const Vec centre = Mul(Add(a, b), 0.5);
  const double radius = Length(Sub(b, a)) / 2;
  if (!std::isfinite(radius)) return;
  const double aspect = Aspect(vp);
  // The margin is taken from both sides: 0.1 leaves 0.8 of the view. The clamp above keeps this at
  // 0.1 or more, so the division by it is sound.
  const double free = 1 - 2 * margin;
  if (kind_ == Kind::Parallel) {
    double wx = 0, wy = 0;
    // The three bits of i pick lo or hi on each axis, giving the eight corners. Absolute values
    // make the result independent of which corner was passed as lo.
    for (int i = 0; i < 8; ++i) {
      const Vec c = {(i & 1) ? b[0] : a[0], (i & 2) ? b[1] : a[1], (i & 4) ? b[2] : a[2]};
      const Vec d = Sub(c, centre);
      wx = std::max(wx, std::abs(Dot(d, right_)));
      wy = std::max(wy, std::abs(Dot(d, up_)));
    }
    // Width is converted to the height it requires. With wx 3, wy 1, aspect 2 and free 0.75 this
    // is max(1, 1.5) / 0.75 = 2.
    const double h = std::max(wy, wx / aspect) / free;
    target_ = centre;
    // A box with no extent gives h = 0, so the view is recentred but keeps its former scale.
    if (h >= kClosest && h <= kFarthest) halfHeight_ = h;
    depth_ = std::max(20.0, 2 * radius);
    return;
  }
  // Must be read before target_ is overwritten below, or the direction of looking would be lost.
  const Vec forward = Unit(Sub(target_, eye_));
  const double halfV = fovy_ / 2 * kPi / 180;
  // The tighter of the vertical and horizontal half angles governs; in a viewport narrower than it
  // is tall, that is the horizontal one.
  const double half = std::min(halfV, std::atan(std::tan(halfV) * aspect));
  // Frames the sphere around the box: it touches a cone of half angle t when the distance is
  // radius / sin(t), so 30 degrees without margin gives twice the radius. The margin shrinks the
  // tangent, because screen positions are proportional to it.
  const double dist = std::clamp(radius / std::sin(std::atan(std::tan(half) * free)), kClosest, kFarthest);
  target_ = centre;
  eye_ = Sub(centre, Mul(forward, dist));
  far_ = std::max(30.0, 3 * dist);
  near_ = std::min(far_ / 300, dist / 10);
}

}  // namespace vilk
