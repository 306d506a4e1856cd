#pragma once
// The bounding box of a model's items, read through the one model walk
// (model/ModelWalk.h), for whatever needs the model's extent: the .glb's
// centre, the converter's hints.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "model/T3DEntData.h"

namespace vilk {

struct Bounds {
  // Empty: lo above hi.
  T3DPoint lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              std::numeric_limits<double>::infinity()};
  T3DPoint hi{-lo.x, -lo.y, -lo.z};

  bool Empty() const { return !(lo.x <= hi.x); }
  // A coordinate equal to the one held (0 and -0) keeps the one held.
  void Add(const T3DPoint& p);
  // The middle of the box: halves first, so extreme coordinates cannot
  // overflow.
  T3DPoint Centre() const;
};

// Adds an item's corners to `b`.
void AddCorners(Bounds& b, const T3DLine& l);
void AddCorners(Bounds& b, const T3DFace3& f);
void AddCorners(Bounds& b, const T3DFace4& f);

// The box of the corners of every held item of `model`, each coordinate
// times q.
Bounds ModelBounds(const T3DEntData& model, double q = 1);

// ModelBounds(model, q) from ModelBounds(model) without walking the model
// again, for 0 < q < infinity: rounding keeps the order of the products,
// so the box is the same (a zero may differ in sign: it is the first zero
// of another walk). nullopt for any other q.
std::optional<Bounds> ScaledBounds(const Bounds& unscaled, double q);

// Adds the corners of the held items at the draw positions `positions` to
// `b`, in that order (as ForEachItemAt visits them), each coordinate times q.
void AddItemBounds(Bounds& b, const T3DEntData& model, std::span<const int32_t> positions,
                   double q = 1);

// The model's height in the document's metres (scale scl, coordinates × scl
// × 0.001), from the lowest to the highest point of every held item; 0 for
// an empty model.
double ModelHeightMetres(const T3DEntData& model, double scl);
// The same from the model's box (ModelBounds(model)).
double ModelHeightMetres(const Bounds& box, double scl);

// A model converted with heights in metres that stands taller than this
// (metres) was coded in millimetres, on any building: the converter and the
// viewer then say so.
inline constexpr double kMillimetreHintHeight = 1000;

}  // namespace vilk
