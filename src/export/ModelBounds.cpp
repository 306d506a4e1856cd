/*
 * Grows an axis-aligned box from the corners of lines and faces, then reads its centre or height.
 * The whole-model and by-position walks share one visitor, which scales each corner before
 * Bounds::Add compares it. ScaledBounds instead multiplies the corners of a finished box, and the
 * height is taken from an unscaled one.
 */
#include "export/ModelBounds.h"

#include <algorithm>
#include <cmath>

#include "model/ModelWalk.h"

namespace vilk {

namespace {

// A visitor that adds an item's corners, one lambda per item type so that a
// new kind of item does not compile until it is handled here.
auto CornerAdder(Bounds& b, double q) {
  // Holds the box by reference, so the box must outlive the visitor.
  const auto add = [&b, q](const T3DPoint& p) { b.Add({p.x * q, p.y * q, p.z * q}); };
  return Overload{[add](size_t, const T3DLine& l) {
                    add(l.p1);
                    add(l.p2);
                  },
                  [add](size_t, const T3DFace3& f) {
                    add(f.p1);
                    add(f.p2);
                    add(f.p3);
                  },
                  [add](size_t, const T3DFace4& f) {
                    add(f.p1);
                    add(f.p2);
                    add(f.p3);
                    add(f.p4);
                  }};
}

}  // namespace

void AddCorners(Bounds& b, const T3DLine& l) {
  b.Add(l.p1);
  b.Add(l.p2);
}
void AddCorners(Bounds& b, const T3DFace3& f) {
  b.Add(f.p1);
  b.Add(f.p2);
  b.Add(f.p3);
}
void AddCorners(Bounds& b, const T3DFace4& f) {
  b.Add(f.p1);
  b.Add(f.p2);
  b.Add(f.p3);
  b.Add(f.p4);
}

std::optional<Bounds> ScaledBounds(const Bounds& unscaled, double q) {
  // The negated test also turns away NaN; a negative q would swap lo and hi.
  if (!(q > 0) || !std::isfinite(q)) return std::nullopt;
  if (unscaled.Empty()) return Bounds{};
  Bounds b;
  b.lo = {unscaled.lo.x * q, unscaled.lo.y * q, unscaled.lo.z * q};
  b.hi = {unscaled.hi.x * q, unscaled.hi.y * q, unscaled.hi.z * q};
  return b;
}

void Bounds::Add(const T3DPoint& p) {
  // On a NaN coordinate the comparison is false, so std::min and std::max keep the held value.
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

T3DPoint Bounds::Centre() const {
  // An empty box gives NaN here, as infinities of opposite sign are added.
  return {lo.x / 2 + hi.x / 2, lo.y / 2 + hi.y / 2, lo.z / 2 + hi.z / 2};
}

Bounds ModelBounds(const T3DEntData& model, double q) {
  Bounds b;
  ForEachItem(model, CornerAdder(b, q));
  return b;
}

void AddItemBounds(Bounds& b, const T3DEntData& model, std::span<const int32_t> positions,
                   double q) {
  ForEachItemAt(model, positions, CornerAdder(b, q));
}

double ModelHeightMetres(const T3DEntData& model, double scl) {
  return ModelHeightMetres(ModelBounds(model), scl);
}

double ModelHeightMetres(const Bounds& b, double scl) {
  // Without the empty test the height would be minus infinity. With scl 1, z from 0 to 3000 gives
  // 3.
  return b.Empty() ? 0.0 : (b.hi.z - b.lo.z) * (scl * 0.001);
}

}  // namespace vilk
