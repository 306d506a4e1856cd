#pragma once
// A drawing of the model from a view with its hidden lines removed: one
// pass (the segments and faces of the shown layers, the hidden-line
// removal, joining collinear pieces) whose result every writer of a 2D
// format takes (drawing/DrawingWriters.h).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "drawing/Collinear.h"
#include "drawing/DrawingView.h"
#include "model/LayerSet.h"
#include "model/T3DEntData.h"

namespace vilk {

// The drawing's plan in plan units (the exchange file's coordinates).
struct PlanExtent {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// What a drawing is made from beside the model and its scale.
struct DrawingSetup {
  DrawingView view{};
  // Layers that neither draw nor hide.
  TLayerSet hidden{};
  // For an exchange file: the plan it lies beside, the drawing's colour
  // table (RGB, index 1 to 356), and whether the drawing read was UTF-8.
  PlanExtent plan{};
  std::span<const int32_t> colourTable{};
  bool utf8 = false;
};

struct DrawingLayer {
  uint8_t key = 0;          // layer group * 16 + layer
  std::string name;         // as shown (UTF-8); set by whoever names layers
  size_t begin = 0, count = 0;  // its segments
};

struct Drawing {
  // Millimetres at full size, x right, y up (1000 times the metres along
  // the view's right and up); by layer key, then colour.
  std::vector<DrawnSegment> segments;
  std::vector<DrawingLayer> layers;  // each key that has segments, ascending
  double scale = 0;                  // 100 for 1:100
  DrawingViewKind view = DrawingViewKind::South;
  std::string title;                 // UTF-8, shown on a sheet
  // The box of the segments (xmin > xmax when there are none).
  double xmin = 0, ymin = 0, xmax = -1, ymax = -1;
  PlanExtent plan{};
  std::vector<int32_t> colourTable;
  bool utf8 = false;

  bool Empty() const { return segments.empty(); }
};

// The drawing of `model` (in plan units, at drawing scale `scale`) as the
// setup's view shows it.
Drawing BuildDrawing(const T3DEntData& model, double scale, const DrawingSetup& setup);

}  // namespace vilk
