// The conversion driver: layer by layer, every entity gets its colour and
// the code lists of its defining points and goes to its converter.
#include "convert/Make3DData.h"

#include <array>
#include <cmath>

#include "convert/Converters.h"
#include "convert/LayerIndex.h"
#include "convert/LayerSetup.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// True when the last item of a line end's code list asks for a member.
bool IsMemberEnd(const CodeList& codes, int32_t count) {
  return CodeLastIs(codes, count, u"d") || CodeLastIs(codes, count, u"D") ||
         CodeLastIs(codes, count, u"t") || CodeLastIs(codes, count, u"T");
}

}  // namespace

void TConverter::AddBoundsPoint(bool& first, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (first) {
    xmin = xmax = x;
    ymin = ymax = y;
    first = false;
    return;
  }
  if (x < xmin) xmin = x;
  if (x > xmax) xmax = x;
  if (y < ymin) ymin = y;
  if (y > ymax) ymax = y;
}

void TConverter::CalcBounds() {
  bool first = true;
  const int32_t n = EntNoCount(JG);
  for (int32_t i = 0; i < n; ++i) {
    const TJwwEntNo& e = JG.EntNo[i];
    if (JG.EntAttr(e.yn, e.no) == nullptr) continue;
    switch (e.yn) {
      case kEntLine: {
        const TJwwEntLine& l = JG.EntLine[e.no];
        if (l.att.Ltp == 9) break;
        AddBoundsPoint(first, l.x1, l.y1);
        AddBoundsPoint(first, l.x2, l.y2);
        break;
      }
      case kEntCirc: {
        const TJwwEntCircle& c = JG.EntCirc[e.no];
        if (c.att.Ltp == 9) break;
        AddBoundsPoint(first, c.cx + c.cr, c.cy);
        AddBoundsPoint(first, c.cx - c.cr, c.cy);
        AddBoundsPoint(first, c.cx, c.cy + c.cr);
        AddBoundsPoint(first, c.cx, c.cy - c.cr);
        break;
      }
      case kEntArc: {
        const TJwwEntArc& a = JG.EntArc[e.no];
        if (a.att.Ltp == 9) break;
        double span = a.ea - a.sa;
        if (span < 0 || SameRealTol(4, span, 0)) span += 360;
        for (const double ang : {a.sa, a.ea, a.sa + span / 4, a.sa + span / 2,
                                 a.sa + 3 * span / 4}) {
          double px = 0, py = 0;
          EllipsePointDeg(px, py, a.cx, a.cy, a.cr, a.he, a.ka, ang);
          AddBoundsPoint(first, px, py);
        }
        break;
      }
      case kEntSld2: {
        const TJwwEntSld2& s = JG.EntSld2[e.no];
        AddBoundsPoint(first, s.x1, s.y1);
        AddBoundsPoint(first, s.x2, s.y2);
        break;
      }
      case kEntSld3: {
        const TJwwEntSld3& s = JG.EntSld3[e.no];
        AddBoundsPoint(first, s.x1, s.y1);
        AddBoundsPoint(first, s.x2, s.y2);
        AddBoundsPoint(first, s.x3, s.y3);
        break;
      }
      case kEntSld4: {
        const TJwwEntSld4& s = JG.EntSld4[e.no];
        AddBoundsPoint(first, s.x1, s.y1);
        AddBoundsPoint(first, s.x2, s.y2);
        AddBoundsPoint(first, s.x3, s.y3);
        AddBoundsPoint(first, s.x4, s.y4);
        break;
      }
      case kEntSldC:
      case kEntSldE:
      case kEntSldO:
      case kEntSldG: {
        double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
        if (e.yn == kEntSldC || e.yn == kEntSldE) {
          const TJwwEntSldC& s = (e.yn == kEntSldC ? JG.EntSldC : JG.EntSldE)[e.no];
          cx = s.cx, cy = s.cy, cr = s.cr, he = s.he, ka = s.ka, sa = s.sa, da = s.da;
        } else {
          const TJwwEntSldD& s = (e.yn == kEntSldO ? JG.EntSldO : JG.EntSldG)[e.no];
          cx = s.cx, cy = s.cy, cr = s.cr, he = s.he, ka = s.ka, sa = s.sa, da = s.da;
        }
        for (const double ang : {sa, sa + da, sa + da / 4, sa + da / 2, sa + 3 * da / 4}) {
          double px = 0, py = 0;
          EllipsePoint(px, py, cx, cy, cr, he, ka, ang);
          AddBoundsPoint(first, px, py);
        }
        break;
      }
      default:
        break;
    }
  }
  if (first) return;
  // Halves taken first so that extreme coordinates cannot overflow; halving
  // is exact, so the values are those of the plain formulas.
  xcen = xmin / 2 + xmax / 2;
  ycen = ymin / 2 + ymax / 2;
  vmax = std::fmax(xmax / 2 - xmin / 2, ymax / 2 - ymin / 2);
}

void TConverter::Make3DData(double scl, bool metres) {
  Model3D.DataInit();
  // A scale that is not a number counts as too small, like 0.
  if (!(scl >= 1e-10)) return;
  CalcBounds();
  double f = 1 / scl;
  if (metres) f *= 1000;

  std::array<CodeList, 4> codes;
  std::array<int32_t, 4> counts{};
  LayerIndex layers;
  layers.Build(JG);
  index_.Build(JG);
  index_active_ = true;
  // The index is only valid for this run's data set, even if the run fails.
  struct IndexRelease {
    TConverter& c;
    ~IndexRelease() {
      c.index_active_ = false;
      c.index_.Clear();
    }
  } release{*this};

  TConvertProgress progress;
  if (OnProgress) {
    for (int32_t k = 0; k < 256; ++k) {
      const size_t n = layers.Layer(k).size();
      progress.layers += n > 0 ? 1 : 0;
      progress.entities += static_cast<int64_t>(n);
    }
    OnProgress(progress);
  }
  for (int32_t k = 0; k < 256; ++k) {
    const std::span<const int32_t> layer = layers.Layer(k);
    if (layer.empty()) continue;
    Model3D.curLay = static_cast<uint8_t>(k);
    const TLayerCodes lc = LayerCodes(JG, k, f);
    const double base = lc.base;
    const TElevation ctx = ScanElevation(JG, layer);

    // Code lists of the defining points, first point in list 0.
    const auto find_codes = [&](int32_t slot, double x, double y) {
      Text text = FindCodeText(k, x, y);
      if (text.empty()) text = lc.deftext;
      counts[slot] = SplitCodeText(text, codes[slot]);
    };

    for (const int32_t pos : layer) {
      // Over budget: what follows would only be computed to be dropped.
      if (Model3D.overBudget) return;
      if (OnProgress && ++progress.entitiesDone % 256 == 0) OnProgress(progress);
      const TJwwEntNo& e = JG.EntNo[pos];
      const TJwwEntAttr& att = *JG.EntAttr(e.yn, e.no);
      if (e.yn < kEntLine || e.yn > kEntSldG) continue;
      if (e.yn >= kEntText && e.yn <= kEntBlk) continue;
      if (e.yn <= kEntArc && att.Ltp == 9) continue;
      int32_t r = 0, g = 0, b = 0;
      // Colour numbers outside the table give black.
      SplitRGB(JG.RGBAt(att.Col), r, g, b);

      switch (e.yn) {
        case kEntLine:
        case kEntSld2: {
          double x1, y1, x2, y2;
          if (e.yn == kEntLine) {
            const TJwwEntLine& l = JG.EntLine[e.no];
            x1 = l.x1, y1 = l.y1, x2 = l.x2, y2 = l.y2;
          } else {
            const TJwwEntSld2& s = JG.EntSld2[e.no];
            if (att.Col == 10) SplitRGB(s.Color, r, g, b);
            x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
          }
          find_codes(0, x1, y1);
          find_codes(1, x2, y2);
          if (e.yn == kEntLine &&
              (IsMemberEnd(codes[0], counts[0]) || IsMemberEnd(codes[1], counts[1]))) {
            Conv.Member(Model3D, r, g, x1, y1, x2, y2, f, base, b, counts[0], counts[1],
                         codes[0], codes[1]);
          } else {
            Conv.Line(Model3D, r, g, x1, y1, x2, y2, f, base, b, counts[0], counts[1], codes[0],
                       codes[1], ctx);
          }
          break;
        }
        case kEntCirc: {
          const TJwwEntCircle& c = JG.EntCirc[e.no];
          find_codes(0, c.cx, c.cy);
          if (CodeLastIs(codes[0], counts[0], u"g")) {
            // The trailing "g" is not counted.
            Conv.Sphere(Model3D, r, g, c.cx, c.cy, c.cr, 1.0, 0.0, f, base, b, counts[0] - 1,
                         codes[0]);
          } else {
            Conv.Circle(Model3D, r, g, c.cx, c.cy, c.cr, f, base, b, counts[0], codes[0], ctx);
          }
          break;
        }
        case kEntArc: {
          const TJwwEntArc& a = JG.EntArc[e.no];
          find_codes(0, a.cx, a.cy);
          if (CodeLastIs(codes[0], counts[0], u"g")) {
            Conv.Sphere(Model3D, r, g, a.cx, a.cy, a.cr, a.he, a.ka, f, base, b, counts[0] - 1,
                         codes[0]);
          } else if (SameRealTol(4, 0.1, a.he) && counts[0] >= 1 &&
                     TextToReal(codes[0][0]) >= 999.99995) {
            // Flatness 0.1 with a first item of 1000 marks an arc stood upright.
            Conv.UprightArc(Model3D, r, g, a.cx, a.cy, a.cr, a.he, a.sa, a.ea, a.ka, f, base, b,
                             counts[0], codes[0]);
          } else {
            Conv.Arc(Model3D, r, g, a.cx, a.cy, a.cr, a.he, a.sa, a.ea, a.ka, f, base, b,
                      counts[0], codes[0], ctx);
          }
          break;
        }
        case kEntSld3: {
          const TJwwEntSld3& s = JG.EntSld3[e.no];
          if (att.Col == 10) SplitRGB(s.Color, r, g, b);
          find_codes(0, s.x1, s.y1);
          find_codes(1, s.x2, s.y2);
          find_codes(2, s.x3, s.y3);
          Conv.Solid3(Model3D, r, g, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, f, base, b, counts[0],
                       counts[1], counts[2], codes[0], codes[1], codes[2], ctx);
          break;
        }
        case kEntSld4: {
          const TJwwEntSld4& s = JG.EntSld4[e.no];
          if (att.Col == 10) SplitRGB(s.Color, r, g, b);
          find_codes(0, s.x1, s.y1);
          find_codes(1, s.x2, s.y2);
          find_codes(2, s.x3, s.y3);
          find_codes(3, s.x4, s.y4);
          Conv.Solid4(Model3D, r, g, s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4, f, base, b,
                       counts[0], counts[1], counts[2], counts[3], codes[0], codes[1], codes[2],
                       codes[3], ctx);
          break;
        }
        case kEntSldC:
        case kEntSldE: {
          const TJwwEntSldC& s = (e.yn == kEntSldC ? JG.EntSldC : JG.EntSldE)[e.no];
          if (att.Col == 10) SplitRGB(s.Color, r, g, b);
          find_codes(0, s.cx, s.cy);
          const auto convert = e.yn == kEntSldC ? Conv.SolidC : Conv.SolidE;
          convert(Model3D, r, g, s.cx, s.cy, s.cr, s.he, s.sa, s.da, s.ka,
                  static_cast<double>(s.fl), f, base, b, counts[0], codes[0], ctx);
          break;
        }
        case kEntSldO:
        case kEntSldG: {
          const TJwwEntSldD& s = (e.yn == kEntSldO ? JG.EntSldO : JG.EntSldG)[e.no];
          if (att.Col == 10) SplitRGB(s.Color, r, g, b);
          find_codes(0, s.cx, s.cy);
          Conv.SolidOG(Model3D, e.yn == kEntSldO ? 0 : 1, r, s.cx, s.cy, s.cr, s.he, s.sa, s.da,
                        s.ka, s.ri, f, base, g, b, counts[0], codes[0], ctx);
          break;
        }
        default:
          break;
      }
    }
    if (Model3D.overBudget) return;
    ++progress.layersDone;
    if (OnProgress) OnProgress(progress);
  }
}

}  // namespace vilk
