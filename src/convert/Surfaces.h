#pragma once
// The faces a conversion adds on request (ConvertOptions::surfaces) beside
// the lines that outline them. Each goes to the store as an added surface
// (T3DEntData::AddSurface3/4) in the entity's colour tinted toward white,
// unless it has no area; a face with a non-finite corner never reaches the
// store.
#include <algorithm>
#include <cstdint>
#include <span>

#include "convert/Colour.h"
#include "model/T3DEntData.h"

namespace vilk {

// The tint of an added face: each component halfway from the entity's
// (taken within 0 to 255) to 255, rounded up: black 128, 255 stays.
// Inline: it is taken for every face.
inline Colour SurfaceColour(Colour c) {
  const auto tint = [](int32_t v) { return (std::clamp(v, 0, 255) + 256) / 2; };
  return {tint(c.r), tint(c.g), tint(c.b)};
}

// A triangle or quadrilateral of an entity coloured c, corners in the
// order given (both sides are seen: walls, bands of open arcs).
void AddSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                const T3DPoint& p3);
void AddSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                const T3DPoint& p3, const T3DPoint& p4);

// The same, the corners turned where needed so that the face's normal (by
// the right-hand rule over the corners) points away from `inside`, a point
// inside the closed construct the face belongs to.
void AddOutwardSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                       const T3DPoint& p3, const T3DPoint& inside);
void AddOutwardSurface(T3DEntData& model, Colour c, const T3DPoint& p1, const T3DPoint& p2,
                       const T3DPoint& p3, const T3DPoint& p4, const T3DPoint& inside);

// The side faces of a prism whose bottom and top outlines are the closed
// loops `bottom` and `top` (corner k of one above corner k of the other;
// the last corner joins the first): one quadrilateral per edge, facing out
// of the loop for counter-clockwise loops (seen from above) whose top lies
// above the bottom; `outward` false turns every face. Both loops must hold
// the same number of corners.
void AddPrismSides(T3DEntData& model, Colour c, std::span<const T3DPoint> bottom,
                   std::span<const T3DPoint> top, bool outward = true);

// +1 when the closed plan loop `loop` (x, y; the last corner joins the
// first) turns counter-clockwise, -1 clockwise, 0 without area.
int PlanTurn(std::span<const T3DPoint> loop);

}  // namespace vilk
