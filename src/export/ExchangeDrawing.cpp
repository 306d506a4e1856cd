// The exchange-file writer of a drawing, through ExchangeWriter only.
#include <algorithm>

#include "export/DrawingWriters.h"
#include "exchange/Writer.h"

namespace vilk {

T2DPoint DrawingPlacement(const Drawing& d) {
  if (d.view == DrawingViewKind::Plan || d.Empty() || !(d.scale > 0)) return {0, 0};
  const PlanExtent& p = d.plan;
  const double gap = std::max(p.xmax - p.xmin, p.ymax - p.ymin) / 10;
  // The drawing's box in plan units, before it is moved.
  const double x0 = d.xmin / d.scale, x1 = d.xmax / d.scale;
  const double y0 = d.ymin / d.scale, y1 = d.ymax / d.scale;
  const double centre_x = (p.xmin + p.xmax) / 2 - (x0 + x1) / 2;
  const double centre_y = (p.ymin + p.ymax) / 2 - (y0 + y1) / 2;
  switch (d.view) {
    // The south elevation's x is the plan's: it stands straight below it.
    case DrawingViewKind::South: return {0, p.ymin - gap - y1};
    case DrawingViewKind::North: return {centre_x, p.ymax + gap - y0};
    case DrawingViewKind::West: return {p.xmin - gap - x1, centre_y};
    case DrawingViewKind::East:
    case DrawingViewKind::Isometric:
    case DrawingViewKind::Perspective:
    case DrawingViewKind::Plan: break;
  }
  return {p.xmax + gap - x0, centre_y};
}

WriteStatus WriteExchangeDrawing(const Drawing& d, const ByteSink& sink) {
  ExchangeWriter w;
  w.MojiCode = d.utf8;
  w.S_Init();
  const T2DPoint at = DrawingPlacement(d);
  // The colour number of each colour, or 0 for an own colour.
  const auto number_of = [&](uint32_t rgb) {
    for (size_t c = 1; c < d.colourTable.size() && c <= 356; ++c)
      if (static_cast<uint32_t>(d.colourTable[c]) == rgb) return static_cast<int32_t>(c);
    return int32_t{0};
  };
  uint32_t colour = UINT32_MAX;
  int32_t number = 0;
  for (const DrawnSegment& s : d.segments) {
    w.S_LGrp(s.layer >> 4);
    w.S_Lay(s.layer & 15);
    if (s.rgb != colour) {
      colour = s.rgb;
      number = number_of(s.rgb);
    }
    if (number > 0)
      w.S_Col(number, 0);
    else
      w.S_SCol(static_cast<int32_t>(s.rgb));
    w.S_Line(s.x1 / d.scale + at.x, s.y1 / d.scale + at.y, s.x2 / d.scale + at.x,
             s.y2 / d.scale + at.y);
  }
  if (w.t_MemN == 0) w.S_Comment(u"nothing visible");
  return sink(w.TempFileBytes()) ? WriteStatus::kDone : WriteStatus::kSinkFailed;
}

}  // namespace vilk
