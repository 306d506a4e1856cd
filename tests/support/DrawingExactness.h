#pragma once
// An exactness check of a drawing that shares nothing with the hidden-line
// pass: points sampled along the drawing's segments and along the model's
// lines are judged by casting rays from the model towards the eye through
// every face (a uniform grid over the faces' pictures, Moller-Trumbore).
// Parallel views only.
#include <cstddef>
#include <span>

#include "drawing/Collinear.h"
#include "drawing/DrawingView.h"
#include "model/T3DEntData.h"

namespace vilk::test {

struct ExactnessFigures {
  // Points on the drawing's segments, and those lying on a model line or
  // face edge at a place no face hides.
  size_t drawn = 0, drawnVisible = 0;
  // Points on the model's lines that no face hides with a margin around
  // them (away from silhouettes), and those the drawing draws.
  size_t visible = 0, visibleDrawn = 0;
  double Precision() const { return drawn ? 100.0 * static_cast<double>(drawnVisible) / static_cast<double>(drawn) : 100; }
  double Recall() const { return visible ? 100.0 * static_cast<double>(visibleDrawn) / static_cast<double>(visible) : 100; }
};

// `drawn` in millimetres at full size for drawing scale `scale` (as
// BuildDrawing gives them) of `model` in the view's frame.
ExactnessFigures CheckDrawingExactness(const T3DEntData& model, const DrawingView& view, double scale,
                                       std::span<const DrawnSegment> drawn);

}  // namespace vilk::test
