/*
 * Gathers a model's box and colour count in a single walk, then turns the box into optional
 * one-line messages about suspicious heights and lost precision. The two message functions need
 * just the box, so they can run without visiting the model again.
 */
#include "cli/Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "export/ColourGroups.h"
#include "export/GlbDocument.h"
#include "export/ModelBounds.h"
#include "model/ModelWalk.h"

namespace vilk::cli {

// Without colours the counter is never fed, while the box is still extended by every item.
ModelFacts MeasureModel(const T3DEntData& model, bool colours) {
  ModelFacts facts;
  ColourGroupCounter counter;
  ForEachItem(model, [&](size_t i, const auto& item) {
    AddCorners(facts.box, item);
    if (colours) counter.Add(item, model.IsSurface(static_cast<int32_t>(i)));
  });
  facts.colours = counter.Count();
  return facts;
}

std::optional<std::string> MillimetreHint(const Bounds& box, double scl, bool metres) {
  if (!metres) return std::nullopt;
  const double height = ModelHeightMetres(box, scl);
  // The negated comparison also sends a NaN height to the silent exit.
  if (!(height > kMillimetreHintHeight)) return std::nullopt;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", height);
  return std::string("the model is ") + buf +
         " m tall: its heights look like millimetres; convert with --unit mm";
}

std::optional<std::string> GlbPrecisionWarning(const Bounds& box, double scl) {
  const GlbPrecision p = GlbPositionPrecision(box, scl * 0.001);
  // Not finite: the save itself refuses the model and says why.
  if (!(p.error >= 0.0005) || !std::isfinite(p.error)) return std::nullopt;
  char error[32], reach[32];
  // Errors below a metre are shown in millimetres: 0.002 reads "2 mm", 1.5 reads "1.5 m".
  if (p.error < 1)
    std::snprintf(error, sizeof error, "%.3g mm", p.error * 1000);
  else
    std::snprintf(error, sizeof error, "%.3g m", p.error);
  std::snprintf(reach, sizeof reach, "%.0f", p.reach);
  return std::string("the .glb's positions are off by up to ") + error +
         ": 32-bit floats cannot hold millimetres " + reach + " m from the model's centre";
}

}  // namespace vilk::cli
