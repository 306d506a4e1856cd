// The conversion driver: layer by layer, every entity gets its colour and
// the code lists of its defining points and goes to its converter.
#include "convert/Make3DData.h"

#include <array>
#include <cmath>
#include <new>
#include <stdexcept>

#include "convert/ConstructionAid.h"
#include "convert/Converters.h"
#include "convert/LayerIndex.h"
#include "convert/LayerSetup.h"
#include "convert/WallOutlines.h"
#include "util/Constants.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// True when the last item of a line end's code list asks for a member.
bool IsMemberEnd(const CodeList& codes) {
  return codes.LastIs(u"d") || codes.LastIs(u"D") || codes.LastIs(u"t") || codes.LastIs(u"T");
}

// One layer's conversion: each entity gets its colour and the code lists of
// its defining points, and goes to its converter.
class LayerPass {
 public:
  LayerPass(TConverter& conv, T3DEntData& model, const TJGdata& jg, int32_t k,
            const LayerSetup& layer, const Text& deftext, std::array<CodeList, 4>& codes)
      : conv_(conv), to_(conv.converters), model_(model), jg_(jg), k_(k), layer_(layer),
        deftext_(deftext), codes_(codes) {}

  void Line(const TJwwEntLine& l) {
    const CodeList& c1 = CodesAt(0, l.x1, l.y1);
    const CodeList& c2 = CodesAt(1, l.x2, l.y2);
    if (IsMemberEnd(c1) || IsMemberEnd(c2)) {
      to_.Member(model_, TableColour(l), l.x1, l.y1, l.x2, l.y2, layer_, c1, c2);
    } else {
      to_.Line(model_, TableColour(l), l.x1, l.y1, l.x2, l.y2, layer_, c1, c2);
    }
  }

  void Circle(const TJwwEntCircle& c) {
    const CodeList& codes = CodesAt(0, c.cx, c.cy);
    if (codes.LastIs(u"g")) {
      to_.Sphere(model_, TableColour(c), c.cx, c.cy, c.cr, 1.0, 0.0, layer_, codes.WithoutLast());
    } else {
      to_.Circle(model_, TableColour(c), c.cx, c.cy, c.cr, layer_, codes);
    }
  }

  void Arc(const TJwwEntArc& a) {
    const CodeList& codes = CodesAt(0, a.cx, a.cy);
    if (codes.LastIs(u"g")) {
      to_.Sphere(model_, TableColour(a), a.cx, a.cy, a.cr, a.he, a.ka, layer_,
                 codes.WithoutLast());
    } else if (SameRealTol(4, 0.1, a.he) && codes.count >= 1 &&
               TextToReal(codes.items[0]) >= 999.99995) {
      // Flatness 0.1 with a first item of 1000 marks an arc stood upright.
      to_.UprightArc(model_, TableColour(a), a.cx, a.cy, a.cr, a.he, a.sa, a.ea, a.ka, layer_,
                     codes);
    } else {
      to_.Arc(model_, TableColour(a), a.cx, a.cy, a.cr, a.he, a.sa, a.ea, a.ka, layer_, codes);
    }
  }

  // Two-point solids are converted like lines, never as members.
  void Solid2(const TJwwEntSld2& s) {
    const CodeList& c1 = CodesAt(0, s.x1, s.y1);
    const CodeList& c2 = CodesAt(1, s.x2, s.y2);
    to_.Line(model_, SolidColour(s), s.x1, s.y1, s.x2, s.y2, layer_, c1, c2);
  }

  void Solid3(const TJwwEntSld3& s) {
    const CodeList& c1 = CodesAt(0, s.x1, s.y1);
    const CodeList& c2 = CodesAt(1, s.x2, s.y2);
    const CodeList& c3 = CodesAt(2, s.x3, s.y3);
    to_.Solid3(model_, SolidColour(s), s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, layer_, c1, c2, c3);
  }

  void Solid4(const TJwwEntSld4& s) {
    const CodeList& c1 = CodesAt(0, s.x1, s.y1);
    const CodeList& c2 = CodesAt(1, s.x2, s.y2);
    const CodeList& c3 = CodesAt(2, s.x3, s.y3);
    const CodeList& c4 = CodesAt(3, s.x4, s.y4);
    to_.Solid4(model_, SolidColour(s), s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4, layer_,
               c1, c2, c3, c4);
  }

  // Kinds 12 and 13 differ only in their converter.
  void SolidC(const TJwwEntSldC& s, decltype(&Make3DSolidC) convert) {
    const CodeList& codes = CodesAt(0, s.cx, s.cy);
    convert(model_, SolidColour(s), s.cx, s.cy, s.cr, s.he, s.sa, s.da, s.ka,
            static_cast<double>(s.fl), layer_, codes);
  }

  // st 0 for kind 14, 1 for kind 15.
  void SolidOG(const TJwwEntSldD& s, int32_t st) {
    const CodeList& codes = CodesAt(0, s.cx, s.cy);
    to_.SolidOG(model_, st, SolidColour(s), s.cx, s.cy, s.cr, s.he, s.sa, s.da, s.ka, s.ri,
                layer_, codes);
  }

  // One entry of the layer to its converter; construction aids, texts,
  // points, marks, dimensions and blocks make nothing.
  void Convert(const TJwwEntNo& e) {
    if (IsConstructionAid(e.yn, *jg_.EntAttr(e.yn, e.no))) return;
    switch (e.yn) {
      case kEntLine: Line(jg_.EntLine[e.no]); break;
      case kEntCirc: Circle(jg_.EntCirc[e.no]); break;
      case kEntArc: Arc(jg_.EntArc[e.no]); break;
      case kEntSld2: Solid2(jg_.EntSld2[e.no]); break;
      case kEntSld3: Solid3(jg_.EntSld3[e.no]); break;
      case kEntSld4: Solid4(jg_.EntSld4[e.no]); break;
      case kEntSldC: SolidC(jg_.EntSldC[e.no], to_.SolidC); break;
      case kEntSldE: SolidC(jg_.EntSldE[e.no], to_.SolidE); break;
      case kEntSldO: SolidOG(jg_.EntSldO[e.no], 0); break;
      case kEntSldG: SolidOG(jg_.EntSldG[e.no], 1); break;
      default: break;
    }
  }

 private:
  // Code list `slot` (0 for the first defining point) filled from the code
  // text at (x, y), or from the layer's default text where there is none.
  const CodeList& CodesAt(size_t slot, double x, double y) {
    Text text = conv_.FindCodeText(k_, x, y);
    if (text.empty()) text = deftext_;
    CodeList& codes = codes_[slot];
    codes.count = SplitCodeText(text, codes.items);
    return codes;
  }

  // Colour numbers outside the table give black.
  template <class Ent>
  Colour TableColour(const Ent& e) const {
    return ColourOf(jg_.RGBAt(e.att.Col));
  }
  template <class Solid>
  Colour SolidColour(const Solid& s) const {
    return s.att.Col == kOwnColour ? ColourOf(s.Color) : TableColour(s);
  }

  TConverter& conv_;
  const ConverterSet& to_;
  T3DEntData& model_;
  const TJGdata& jg_;
  const int32_t k_;
  const LayerSetup& layer_;
  const Text& deftext_;
  std::array<CodeList, 4>& codes_;
};

// Feeds add(x, y) the points of entry e that the plan extent holds: the ends
// of a line or two-point solid, the corners of a solid, the four extremes of
// a circle and five points along an arc or a circular solid.
template <class Add>
void ExtentPoints(const TJGdata& jg, const TJwwEntNo& e, Add add) {
  switch (e.yn) {
    case kEntLine: {
      const TJwwEntLine& l = jg.EntLine[e.no];
      add(l.x1, l.y1);
      add(l.x2, l.y2);
      break;
    }
    case kEntCirc: {
      const TJwwEntCircle& c = jg.EntCirc[e.no];
      add(c.cx + c.cr, c.cy);
      add(c.cx - c.cr, c.cy);
      add(c.cx, c.cy + c.cr);
      add(c.cx, c.cy - c.cr);
      break;
    }
    case kEntArc: {
      const TJwwEntArc& a = jg.EntArc[e.no];
      double span = a.ea - a.sa;
      if (span < 0 || SameRealTol(4, span, 0)) span += 360;
      for (const double ang : {a.sa, a.ea, a.sa + span / 4, a.sa + span / 2,
                               a.sa + 3 * span / 4}) {
        double px = 0, py = 0;
        EllipsePointDeg(px, py, a.cx, a.cy, a.cr, a.he, a.ka, ang);
        add(px, py);
      }
      break;
    }
    case kEntSld2: {
      const TJwwEntSld2& s = jg.EntSld2[e.no];
      add(s.x1, s.y1);
      add(s.x2, s.y2);
      break;
    }
    case kEntSld3: {
      const TJwwEntSld3& s = jg.EntSld3[e.no];
      add(s.x1, s.y1);
      add(s.x2, s.y2);
      add(s.x3, s.y3);
      break;
    }
    case kEntSld4: {
      const TJwwEntSld4& s = jg.EntSld4[e.no];
      add(s.x1, s.y1);
      add(s.x2, s.y2);
      add(s.x3, s.y3);
      add(s.x4, s.y4);
      break;
    }
    case kEntSldC:
    case kEntSldE:
    case kEntSldO:
    case kEntSldG: {
      double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
      if (e.yn == kEntSldC || e.yn == kEntSldE) {
        const TJwwEntSldC& s = (e.yn == kEntSldC ? jg.EntSldC : jg.EntSldE)[e.no];
        cx = s.cx, cy = s.cy, cr = s.cr, he = s.he, ka = s.ka, sa = s.sa, da = s.da;
      } else {
        const TJwwEntSldD& s = (e.yn == kEntSldO ? jg.EntSldO : jg.EntSldG)[e.no];
        cx = s.cx, cy = s.cy, cr = s.cr, he = s.he, ka = s.ka, sa = s.sa, da = s.da;
      }
      for (const double ang : {sa, sa + da, sa + da / 4, sa + da / 2, sa + 3 * da / 4}) {
        double px = 0, py = 0;
        EllipsePoint(px, py, cx, cy, cr, he, ka, ang);
        add(px, py);
      }
      break;
    }
    default:
      break;
  }
}

// Layer keys with entities and their entities, none done yet.
TConvertProgress ProgressTotals(const LayerIndex& layers) {
  TConvertProgress progress;
  for (int32_t k = 0; k < 256; ++k) {
    const size_t n = layers.Layer(k).size();
    progress.layers += n > 0 ? 1 : 0;
    progress.entities += static_cast<int64_t>(n);
  }
  return progress;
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
    const TJwwEntAttr* att = JG.EntAttr(e.yn, e.no);
    if (att == nullptr || IsConstructionAid(e.yn, *att)) continue;
    ExtentPoints(JG, e, [this, &first](double x, double y) { AddBoundsPoint(first, x, y); });
  }
  if (first) return;
  // Halves taken first so that extreme coordinates cannot overflow; halving
  // is exact, so the values are those of the plain formulas.
  xcen = xmin / 2 + xmax / 2;
  ycen = ymin / 2 + ymax / 2;
  vmax = std::fmax(xmax / 2 - xmin / 2, ymax / 2 - ymin / 2);
}

void TConverter::Make3DData(double scl, const ConvertOptions& options) {
  Model3D.DataInit();
  // A scale that is not a number counts as too small, like 0.
  if (!(scl >= 1e-10)) return;
  try {
    Convert(scl, options);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the store (an index, a curve's points): the
    // model is as partial as when the store's own growth fails.
    Model3D.outOfMemory = true;
  } catch (const std::length_error&) {
    Model3D.outOfMemory = true;
  }
}

void TConverter::Convert(double scl, const ConvertOptions& options) {
  CalcBounds();
  double f = 1 / scl;
  if (options.metres) f *= 1000;

  std::array<CodeList, 4> codes;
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

  WallOutlines walls;
  TConvertProgress progress = ProgressTotals(layers);
  if (OnProgress) OnProgress(progress);
  for (int32_t k = 0; k < 256; ++k) {
    const std::span<const int32_t> layer = layers.Layer(k);
    if (layer.empty()) continue;
    Model3D.curLay = static_cast<uint8_t>(k);
    const LayerNameCodes names = LayerCodes(JG, k, f);
    const LayerSetup setup{f, names.base, ScanElevation(JG, layer), options,
                           options.surfaces ? &walls : nullptr};
    LayerPass pass(*this, Model3D, JG, k, setup, names.deftext, codes);
    for (const int32_t pos : layer) {
      // Over budget or out of memory: what follows would only be computed
      // to be dropped.
      if (!Model3D.Whole()) return;
      if (OnProgress && ++progress.entitiesDone % 256 == 0) OnProgress(progress);
      const int32_t before = Model3D.enN;
      pass.Convert(JG.EntNo[pos]);
      if (OnEntityConverted) OnEntityConverted(k, int64_t{Model3D.enN} - before);
    }
    if (!Model3D.Whole()) return;
    walls.FaceOutward(Model3D);
    ++progress.layersDone;
    if (OnProgress) OnProgress(progress);
  }
}

}  // namespace vilk
