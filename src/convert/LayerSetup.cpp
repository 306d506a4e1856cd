#include "convert/LayerSetup.h"

#include <cmath>
#include <utility>

#include "convert/ConstructionAid.h"
#include "exchange/JwwGaibu.h"
#include "util/Constants.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

struct PlanPoint {
  bool taken = false;
  double x = 0, y = 0;
};

struct Segment {
  bool taken = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// What a layer's entities offer its elevation set-up: of several candidates
// for a role the latest.
struct ElevationMarks {
  Segment line5, line6;      // colour-5 and colour-6 auxiliary lines
  PlanPoint point5, point6;  // colour-5 and colour-6 points or marks
  PlanPoint low;             // lowest corner of the drawing: smallest x and smallest y, taken apart
};

void TakeLine(Segment& s, const TJwwEntLine& l) {
  if (!s.taken) s = {true, l.x1, l.y1, l.x2, l.y2};
}

void TakePoint(ElevationMarks& m, const TJwwEntAttr& att, double x, double y) {
  if (att.Col == kPlacementColour && !m.point5.taken) {
    m.point5 = {true, x, y};
  } else if (att.Col == kOriginColour && !m.point6.taken) {
    m.point6 = {true, x, y};
  }
}

void EnterLow(PlanPoint& low, double x, double y) {
  if (low.taken) {
    low.x = std::fmin(low.x, x);
    low.y = std::fmin(low.y, y);
  } else {
    low = {true, x, y};
  }
}

// Walks the layer backwards, so the first candidate met for a role is the
// latest.
ElevationMarks GatherMarks(const TJGdata& jg, std::span<const int32_t> layer) {
  ElevationMarks m;
  for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
    const TJwwEntNo& e = jg.EntNo[*it];
    switch (e.yn) {
      case kEntLine: {
        const TJwwEntLine& l = jg.EntLine[e.no];
        if (!IsConstructionAid(e.yn, l.att)) {
          EnterLow(m.low, l.x1, l.y1);
          EnterLow(m.low, l.x2, l.y2);
        } else if (l.att.Col == kPlacementColour) {
          TakeLine(m.line5, l);
        } else if (l.att.Col == kOriginColour) {
          TakeLine(m.line6, l);
        }
        break;
      }
      case kEntCirc: {
        const TJwwEntCircle& c = jg.EntCirc[e.no];
        if (!IsConstructionAid(e.yn, c.att)) EnterLow(m.low, c.cx, c.cy);
        break;
      }
      case kEntArc: {
        const TJwwEntArc& a = jg.EntArc[e.no];
        if (!IsConstructionAid(e.yn, a.att)) EnterLow(m.low, a.cx, a.cy);
        break;
      }
      case kEntPnt: {
        const TJwwEntPnt& p = jg.EntPnt[e.no];
        TakePoint(m, p.att, p.px, p.py);
        break;
      }
      case kEntMark: {
        const TJwwEntMark& k = jg.EntMark[e.no];
        TakePoint(m, k.att, k.px, k.py);
        break;
      }
      default:
        break;
    }
  }
  return m;
}

// The slope line: from the origin along the colour-6 line's direction, or
// straight up the drawing when there is no slanted colour-6 line.
void SetSlope(TElevation& ctx, const Segment& line6) {
  if (line6.taken && !SameRealTol(4, line6.x1, line6.x2) && !SameRealTol(4, line6.y1, line6.y2)) {
    // Only the line's direction counts, folded into the upper half-plane.
    double t = AngleOf(line6.x2 - line6.x1, line6.y2 - line6.y1);
    if (t >= kPi) t -= kPi;
    ctx.sx1 = ctx.ox;
    ctx.sy1 = std::fmin(line6.y1, line6.y2);
    ctx.sx2 = ctx.sx1 + 100 * std::cos(t);
    ctx.sy2 = ctx.sy1 + 100 * std::sin(t);
  } else {
    ctx.sx1 = ctx.ox;
    ctx.sy1 = ctx.oy;
    ctx.sx2 = ctx.ox;
    ctx.sy2 = ctx.oy + 100;
  }
}

// The placement line: the colour-5 line's direction and length, from the
// placement point, pointing away from the line's end nearer to that point.
void SetPlacement(TElevation& ctx, const Segment& line5, const PlanPoint& point5) {
  double nx = line5.x1, ny = line5.y1, fx = line5.x2, fy = line5.y2;
  if (Distance2D(point5.x, point5.y, line5.x2, line5.y2) <
      Distance2D(point5.x, point5.y, line5.x1, line5.y1)) {
    std::swap(nx, fx);
    std::swap(ny, fy);
  }
  const double t = AngleOf(fx - nx, fy - ny);
  double len = Distance2D(nx, ny, fx, fy);
  if (len < 1e-10) len = 1e-10;
  ctx.px1 = point5.x;
  ctx.py1 = point5.y;
  ctx.px2 = ctx.px1 + len * std::cos(t);
  ctx.py2 = ctx.py1 + len * std::sin(t);
}

// The set-up from the marks found; zx, zy the drawing's paper size, whose
// centre is the origin of last resort.
TElevation DeriveElevation(ElevationMarks m, double zx, double zy) {
  if (m.line5.taken) {
    if (!m.point5.taken) {
      m.point5 = {true, std::fmin(m.line5.x1, m.line5.x2), std::fmin(m.line5.y1, m.line5.y2)};
    }
    if (!m.point6.taken) m.point6 = m.low.taken ? m.low : PlanPoint{true, zx / 2, zy / 2};
  }
  TElevation ctx;
  if (m.point6.taken) {
    ctx.ox = m.point6.x;
    ctx.oy = m.point6.y;
  }
  SetSlope(ctx, m.line6);
  ctx.elev = m.line5.taken;
  if (ctx.elev) SetPlacement(ctx, m.line5, m.point5);
  return ctx;
}

}  // namespace

LayerNameCodes LayerCodes(const TJGdata& jg, int32_t k, double f) {
  LayerNameCodes lc;
  const size_t group = static_cast<size_t>(k / 16);
  if (group < jg.LGrpName.size()) {
    double level = 0;
    if (LevelDirective(LowerText(jg.LGrpName[group]), level)) lc.base = level;
  }
  if (static_cast<size_t>(k) < jg.LayName.size()) {
    const Text name = LowerText(jg.LayName[k]);
    double level = 0;
    if (LevelDirective(name, level)) {
      lc.base += level;
    } else if (FindText(u"#lh", name) == 0) {
      lc.deftext = TextFrom(name, 3);
      if (FindText(u",", lc.deftext) < 0) lc.deftext += u",0";
    }
  }
  lc.base *= f;
  return lc;
}

TElevation ScanElevation(const TJGdata& jg, std::span<const int32_t> layer) {
  return DeriveElevation(GatherMarks(jg, layer), jg.ZumenXsize, jg.ZumenYsize);
}

}  // namespace vilk
