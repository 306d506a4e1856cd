#include "convert/LayerSetup.h"

#include <cmath>
#include <utility>

#include "exchange/JwwGaibu.h"
#include "util/Constants.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// The number after a leading "#lv" of a lower-cased name, up to its first
// ","; false when the name has no such directive.
bool LevelOf(const Text& name, double& level) {
  if (FindText(u"#lv", name) != 0) return false;
  Text rest = TextFrom(name, 3);
  const int32_t comma = FindText(u",", rest);
  if (comma >= 0) rest = TextMid(rest, 0, comma);
  level = TextToReal(StripSpaces(rest));
  return true;
}

struct PlanPoint {
  bool taken = false;
  double x = 0, y = 0;
};

struct Segment {
  bool taken = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

void TakeLine(Segment& s, const TJwwEntLine& l) {
  s = {true, l.x1, l.y1, l.x2, l.y2};
}

}  // namespace

LayerNameCodes LayerCodes(const TJGdata& jg, int32_t k, double f) {
  LayerNameCodes lc;
  const size_t group = static_cast<size_t>(k / 16);
  if (group < jg.LGrpName.size()) {
    double level = 0;
    if (LevelOf(LowerText(jg.LGrpName[group]), level)) lc.base = level;
  }
  if (static_cast<size_t>(k) < jg.LayName.size()) {
    const Text name = LowerText(jg.LayName[k]);
    double level = 0;
    if (LevelOf(name, level)) {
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
  Segment line5, line6;
  PlanPoint point5, point6;
  PlanPoint low;  // lowest corner: smallest x and smallest y, taken separately
  const auto enter_low = [&low](double x, double y) {
    if (low.taken) {
      low.x = std::fmin(low.x, x);
      low.y = std::fmin(low.y, y);
    } else {
      low = {true, x, y};
    }
  };
  const auto take_point = [&point5, &point6](const TJwwEntAttr& att, double x, double y) {
    if (att.Col == kPlacementColour && !point5.taken) {
      point5 = {true, x, y};
    } else if (att.Col == kOriginColour && !point6.taken) {
      point6 = {true, x, y};
    }
  };

  for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
    const TJwwEntNo& e = jg.EntNo[*it];
    switch (e.yn) {
      case kEntLine: {
        const TJwwEntLine& l = jg.EntLine[e.no];
        if (l.att.Ltp == kAuxLineType) {
          if (l.att.Col == kPlacementColour && !line5.taken) {
            TakeLine(line5, l);
          } else if (l.att.Col == kOriginColour && !line6.taken) {
            TakeLine(line6, l);
          }
        } else {
          enter_low(l.x1, l.y1);
          enter_low(l.x2, l.y2);
        }
        break;
      }
      case kEntCirc: {
        const TJwwEntCircle& c = jg.EntCirc[e.no];
        if (c.att.Ltp != kAuxLineType) enter_low(c.cx, c.cy);
        break;
      }
      case kEntArc: {
        const TJwwEntArc& a = jg.EntArc[e.no];
        if (a.att.Ltp != kAuxLineType) enter_low(a.cx, a.cy);
        break;
      }
      case kEntPnt: {
        const TJwwEntPnt& p = jg.EntPnt[e.no];
        take_point(p.att, p.px, p.py);
        break;
      }
      case kEntMark: {
        const TJwwEntMark& m = jg.EntMark[e.no];
        take_point(m.att, m.px, m.py);
        break;
      }
      default:
        break;
    }
  }

  if (line5.taken) {
    if (!point5.taken) {
      point5 = {true, std::fmin(line5.x1, line5.x2), std::fmin(line5.y1, line5.y2)};
    }
    if (!point6.taken) {
      point6 = low.taken ? low : PlanPoint{true, jg.ZumenXsize / 2, jg.ZumenYsize / 2};
    }
  }

  TElevation ctx;
  if (point6.taken) {
    ctx.ox = point6.x;
    ctx.oy = point6.y;
  }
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

  ctx.elev = line5.taken;
  if (ctx.elev) {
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
  return ctx;
}

}  // namespace vilk
