#pragma once
// Builds exchange data sets in memory for benchmarks and tests: adders that
// append one entity the way the reader does (EntNo first, counts kept equal
// to the list sizes), and a generator of large 2.5D drawings.
#include <cmath>
#include <cstdint>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "util/Text.h"

namespace vilk::gen {

// Attributes of a new entity: layer group, layer, colour, line type.
struct Attr {
  int32_t lgrp = 0, lay = 0, col = 1, ltp = 1;
};

template <class T>
T& Append(TJGdata& jg, int32_t kind, std::vector<T>& list, int32_t& count, const Attr& a) {
  jg.EntNo.push_back({kind, count});
  jg.EntN = static_cast<int32_t>(jg.EntNo.size());
  T& e = list.emplace_back();
  count = static_cast<int32_t>(list.size());
  e.att.LGrp = a.lgrp;
  e.att.Lay = a.lay;
  e.att.Col = a.col;
  e.att.Ltp = a.ltp;
  return e;
}

inline void Line(TJGdata& jg, const Attr& a, double x1, double y1, double x2, double y2) {
  auto& e = Append(jg, kEntLine, jg.EntLine, jg.EntLineN, a);
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
}

// A text of number no (8 "cz", 9 "c2", other numbers are no code texts)
// starting at (x, y).
inline void TextAt(TJGdata& jg, const Attr& a, int32_t no, double x, double y, TextView st) {
  auto& e = Append(jg, kEntText, jg.EntText, jg.EntTextN, a);
  e.no = no;
  e.x1 = x, e.y1 = y, e.x2 = 1, e.y2 = 0;
  e.st = Text(st);
}

inline void Circle(TJGdata& jg, const Attr& a, double cx, double cy, double cr) {
  auto& e = Append(jg, kEntCirc, jg.EntCirc, jg.EntCircN, a);
  e.cx = cx, e.cy = cy, e.cr = cr;
}

// Angles in degrees.
inline void Arc(TJGdata& jg, const Attr& a, double cx, double cy, double cr, double sa, double ea,
                double he = 1, double ka = 0) {
  auto& e = Append(jg, kEntArc, jg.EntArc, jg.EntArcN, a);
  e.cx = cx, e.cy = cy, e.cr = cr, e.sa = sa, e.ea = ea, e.he = he, e.ka = ka;
}

inline void Point(TJGdata& jg, const Attr& a, double px, double py) {
  auto& e = Append(jg, kEntPnt, jg.EntPnt, jg.EntPntN, a);
  e.px = px, e.py = py;
}

inline void Mark(TJGdata& jg, const Attr& a, double px, double py) {
  auto& e = Append(jg, kEntMark, jg.EntMark, jg.EntMarkN, a);
  e.px = px, e.py = py;
}

inline void Solid2(TJGdata& jg, const Attr& a, int32_t color, double x1, double y1, double x2,
                   double y2) {
  auto& e = Append(jg, kEntSld2, jg.EntSld2, jg.EntSld2N, a);
  e.Color = color;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2;
}

inline void Solid3(TJGdata& jg, const Attr& a, int32_t color, double x1, double y1, double x2,
                   double y2, double x3, double y3) {
  auto& e = Append(jg, kEntSld3, jg.EntSld3, jg.EntSld3N, a);
  e.Color = color;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2, e.x3 = x3, e.y3 = y3;
}

inline void Solid4(TJGdata& jg, const Attr& a, int32_t color, double x1, double y1, double x2,
                   double y2, double x3, double y3, double x4, double y4) {
  auto& e = Append(jg, kEntSld4, jg.EntSld4, jg.EntSld4N, a);
  e.Color = color;
  e.x1 = x1, e.y1 = y1, e.x2 = x2, e.y2 = y2, e.x3 = x3, e.y3 = y3, e.x4 = x4, e.y4 = y4;
}

// Circular solid of kind 12 (EntSldC) or 13 (EntSldE); angles in radians.
inline void SolidC(TJGdata& jg, int32_t kind, const Attr& a, int32_t color, double cx, double cy,
                   double cr, double sa, double da, int32_t fl = 0) {
  auto& list = kind == kEntSldC ? jg.EntSldC : jg.EntSldE;
  auto& count = kind == kEntSldC ? jg.EntSldCN : jg.EntSldEN;
  auto& e = Append(jg, kind, list, count, a);
  e.Color = color;
  e.cx = cx, e.cy = cy, e.cr = cr, e.he = 1, e.ka = 0, e.sa = sa, e.da = da, e.fl = fl;
}

// Ring solid of kind 14 (EntSldO) or 15 (EntSldG); angles in radians.
inline void SolidD(TJGdata& jg, int32_t kind, const Attr& a, int32_t color, double cx, double cy,
                   double cr, double sa, double da, double ri) {
  auto& list = kind == kEntSldO ? jg.EntSldO : jg.EntSldG;
  auto& count = kind == kEntSldO ? jg.EntSldON : jg.EntSldGN;
  auto& e = Append(jg, kind, list, count, a);
  e.Color = color;
  e.cx = cx, e.cy = cy, e.cr = cr, e.he = 1, e.ka = 0, e.sa = sa, e.da = da, e.ri = ri;
}

// Small deterministic generator (no dependence on the library's engines).
struct Rng {
  uint64_t s;
  uint64_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint64_t>(n)); }
};

// Appends a plan drawing of about `entities` entities to jg: walls (lines
// with a height code text at each end, some ends without one), a few layers
// with "#lv" and "#lh" names, one elevation layer (key 37), and a sprinkling of solids and circles with
// their own code texts. Code texts stand on integer coordinates, half of
// them nudged by up to 1e-4, so that they sit on and around the borders of
// any cell grid of unit or power-of-two size. Same seed, same drawing.
inline void GenerateDrawing(TJGdata& jg, int32_t entities, uint64_t seed = 1) {
  Rng rng{seed * 0x9E3779B97F4A7C15ull + 1};
  jg.LGrpName[1] = u"#lv100";
  jg.LayName[16 + 2] = u"#lh2400";
  jg.LayName[3] = u"#LV-50";
  for (int32_t c = 1; c <= 9; ++c) jg.RGB[c] = c * 0x1F3D5B;
  const int32_t layers[] = {0, 3, 16 + 2, 16 + 5, 32 + 5};
  const double nudges[] = {0, 1e-4, -1e-4, 0.5e-4, -0.99e-4, 1e-5};
  // The grid: the drawing spreads over about sqrt(n) x sqrt(n) cells.
  const int32_t side = static_cast<int32_t>(std::sqrt(static_cast<double>(entities))) + 2;
  int32_t made = 0;
  while (made < entities) {
    const int32_t key = layers[rng.Below(5)];
    const Attr a{key / 16, key % 16, 1 + rng.Below(9), 1};
    const double x1 = rng.Below(side), y1 = rng.Below(side);
    const int32_t pick = rng.Below(20);
    if (pick < 15) {
      const double x2 = x1 + 1 + rng.Below(3), y2 = y1 + rng.Below(2);
      Line(jg, a, x1, y1, x2, y2);
      ++made;
      // Texts at the ends, some nudged toward the tolerance, some missing.
      const double ends[2][2] = {{x1, y1}, {x2, y2}};
      for (const auto& end : ends) {
        if (rng.Below(8) == 0) continue;
        const double dx = nudges[rng.Below(6)], dy = nudges[rng.Below(6)];
        static const char16_t* const kCodes[] = {u"2400", u"0,2400", u"-300", u"GL-300",
                                                 u"1000,1000", u"2400h", u"0,3000d"};
        const bool cz = rng.Below(6) != 0;
        // A member code now and then, but mostly walls.
        const int32_t code = rng.Below(40) == 0 ? 6 : rng.Below(6);
        TextAt(jg, a, cz ? 8 : 9, end[0] + dx, end[1] + dy, kCodes[code]);
        ++made;
      }
    } else if (pick < 17) {
      Circle(jg, a, x1, y1, 0.25 + 0.25 * rng.Below(3));
      TextAt(jg, a, 8, x1, y1, rng.Below(2) ? u"0,1000" : u"0,g");
      made += 2;
    } else if (pick < 19) {
      const Attr s{a.lgrp, a.lay, rng.Below(2) ? 10 : a.col, a.ltp};
      Solid4(jg, s, 0x336699, x1, y1, x1 + 1, y1, x1 + 1, y1 + 1, x1, y1 + 1);
      TextAt(jg, a, 8, x1, y1, u"150");
      made += 2;
    } else {
      // One layer is an elevation drawing: colour-5 auxiliary lines (the
      // latest places it) and upright lines.
      const Attr aux{2, 5, 5, 9};
      Line(jg, aux, x1, y1, x1 + 2, y1);
      Line(jg, Attr{2, 5, a.col, 1}, x1, y1, x1, y1 + 1);
      made += 2;
    }
  }
}

}  // namespace vilk::gen
