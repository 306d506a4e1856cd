#pragma once
// What lies under a pixel of the view, for the measuring tool: the nearest
// item corner within a few pixels, else the nearest point of a face or a
// line under the pointer. Hidden layers and whatever a section cut away
// are not there to be picked.
#include <optional>

#include "camera/Camera.h"
#include "model/LayerSet.h"
#include "model/T3DEntData.h"

namespace vilk {

// What the view shows of the model: the layers left out and the height
// (model z) above which a section cut everything away.
struct TShownPart {
  TLayerSet hidden;
  std::optional<double> cutZ;
};

struct TPick {
  T3DPoint point;
  bool corner = false;  // snapped to an item's corner
};

// The pick at the pixel position (x, y) (pixel centres at +0.5) of the
// viewport: a corner whose projection lies within `snapPixels` (the
// nearest; of equally near ones the one nearest the eye), else the point
// nearest the eye where the pointer's ray meets a face, or passes within
// `snapPixels` of a line. Nothing when the pointer is over empty space.
std::optional<TPick> PickPoint(const T3DEntData& model, const TShownPart& shown,
                               const TViewCamera& camera, TViewport vp, double x, double y,
                               double snapPixels);

}  // namespace vilk
