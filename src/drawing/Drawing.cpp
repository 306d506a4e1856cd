/*
 * Turns the model into a flat drawing: segments collected in space are cut to their visible parts,
 * projected by the view, scaled and joined where collinear. The result is then sorted by layer and
 * colour, which makes each layer one unbroken run that the layer table can describe by start and
 * count.
 */
#include "drawing/Drawing.h"

#include <algorithm>
#include <tuple>

#include "drawing/DrawingInput.h"
#include "drawing/HiddenLines.h"

namespace vilk {

Drawing BuildDrawing(const T3DEntData& model, double scale, const DrawingSetup& setup) {
  Drawing d;
  d.scale = scale;
  d.view = setup.view.kind;
  d.plan = setup.plan;
  d.colourTable.assign(setup.colourTable.begin(), setup.colourTable.end());
  d.utf8 = setup.utf8;

  DrawingInput in = CollectDrawingInput(model, setup.hidden);
  const std::vector<VisiblePart> parts =
      VisibleParts(in.segments, std::move(in.triangles), setup.view, in.tolerance);
  std::vector<DrawnSegment> pieces;
  pieces.reserve(parts.size());
  for (const VisiblePart& p : parts) {
    const Segment3& s = in.segments[p.segment];
    const T2DPoint a = setup.view.Image(Lerp(s.a, s.b, p.t0));
    const T2DPoint b = setup.view.Image(Lerp(s.a, s.b, p.t1));
    pieces.push_back({a.x * scale, a.y * scale, b.x * scale, b.y * scale, s.rgb, s.layer});
  }
  // The pieces are already scaled, so the tolerance is too: 0.01 at scale 50 becomes 0.5.
  d.segments = JoinCollinear(std::move(pieces), in.tolerance * scale);
  std::stable_sort(d.segments.begin(), d.segments.end(), [](const DrawnSegment& a, const DrawnSegment& b) {
    return std::tie(a.layer, a.rgb) < std::tie(b.layer, b.rgb);
  });
  for (size_t i = 0; i < d.segments.size(); ++i) {
    const DrawnSegment& s = d.segments[i];
    // Layers 1, 1, 3 give entries starting at 0 and 2 with counts 2 and 1.
    if (d.layers.empty() || d.layers.back().key != s.layer) d.layers.push_back({s.layer, {}, i, 0});
    ++d.layers.back().count;
    if (i == 0) {
      d.xmin = d.xmax = s.x1;
      d.ymin = d.ymax = s.y1;
    }
    d.xmin = std::min({d.xmin, s.x1, s.x2});
    d.xmax = std::max({d.xmax, s.x1, s.x2});
    d.ymin = std::min({d.ymin, s.y1, s.y2});
    d.ymax = std::max({d.ymax, s.y1, s.y2});
  }
  return d;
}

}  // namespace vilk
