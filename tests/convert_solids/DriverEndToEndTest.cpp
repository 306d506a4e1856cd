// One small drawing per converter, from the data set through the driver's
// code texts and dispatch into the model.
#include <cmath>
#include <functional>
#include <vector>

#include "SolidTestUtil.h"
#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"

namespace vilk::test {
namespace {

// A quarter turn in radians. At the default 15 degrees per step it yields the 6 quads expected
// below.
constexpr double kQuarter = 1.5707963267948966;

// A data set on layer 0 with colour 1 = (1, 2, 3); scale 1:1 in mm, so code
// numbers are plan units.
class TDrawing {
 public:
  TDrawing() { jg.RGB[1] = 1 + 2 * 256 + 3 * 65536; }

  // The index entry takes n before it is raised, so n must equal the list's size on entry. The
  // returned reference points into the vector: fill the record before adding another to the same
  // list, which may move it.
  template <class T>
  T& Add(int32_t kind, std::vector<T>& list, int32_t& n) {
    list.emplace_back();
    jg.EntNo.push_back({kind, n});
    ++n;
    ++jg.EntN;
    T& e = list.back();
    e.att.Col = 1;
    e.att.Ltp = 1;
    return e;
  }

  // The position ties a code to its shape, so x and y must match a line end, corner or centre of
  // the record drawn.
  void Code(double x, double y, const char* st) {
    TJwwEntText& t = Add(kEntText, jg.EntText, jg.EntTextN);
    t.no = 8;
    t.x1 = x;
    t.y1 = y;
    t.st = FromUtf8(st);
  }

  // Stands the layer up along +x from the origin (colour-5 auxiliary line,
  // colour-6 point at the origin).
  void Elevation() {
    TJwwEntLine& l = Add(kEntLine, jg.EntLine, jg.EntLineN);
    l.att.Ltp = 9;
    l.att.Col = 5;
    l.x2 = 100;
    Add(kEntPnt, jg.EntPnt, jg.EntPntN).att.Col = 6;
  }

  const T3DEntData& Convert() {
    TConverter conv(jg, model);
    conv.Make3DData(1, {.metres = false});
    return model;
  }

  TJGdata jg;
  T3DEntData model;
};

// The counts are asserted before check runs, so check may index items directly.
struct Case {
  const char* name;
  std::function<void(TDrawing&)> draw;
  int32_t lines, tris, quads;
  std::function<void(const T3DEntData&)> check;
};

TEST(DriverEndToEnd, EachSolidConverter) {
  const Case cases[] = {
      {"member with end outline",
       [](TDrawing& d) {
         // Nine lines: the axis, four along the member and four round the coded end's 200 by 200
         // section, whose first corner is thus at (100, 100).
         TJwwEntLine& l = d.Add(kEntLine, d.jg.EntLine, d.jg.EntLineN);
         l.x2 = 1000;
         d.Code(0, 0, "0,200,200D");
       },
       9, 0, 0,
       [](const T3DEntData& m) {
         ExpectPoint(m.ln[1].p1, 0, 100, 100);
         ExpectPoint(m.ln[1].p2, 1000, 0, 0);  // the other end is its axis point
         EXPECT_EQ(m.ln[1].b, 3);
       }},
      {"triangle slab from plain heights",
       [](TDrawing& d) {
         TJwwEntSld3& s = d.Add(kEntSld3, d.jg.EntSld3, d.jg.EntSld3N);
         s.x2 = 10;
         s.y3 = 10;
         for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {0.0, 10.0}}) {
           d.Code(x, y, "2400");
         }
       },
       0, 2, 0,
       [](const T3DEntData& m) {
         ExpectPoint(m.f3[0].p3, 0, 10, 2400);
         ExpectPoint(m.f3[1].p3, 0, 10, 0);
       }},
      {"quadrilateral in elevation, own colour",
       [](TDrawing& d) {
         d.Elevation();
         TJwwEntSld4& s = d.Add(kEntSld4, d.jg.EntSld4, d.jg.EntSld4N);
         // Colour 10 makes the quad use the record's own Color instead of the RGB table.
         s.att.Col = 10;
         s.Color = 7 + 8 * 256 + 9 * 65536;
         s.x1 = 10, s.y1 = 20, s.x2 = 30, s.y2 = 20, s.x3 = 30, s.y3 = 40, s.x4 = 10, s.y4 = 40;
         // Only the corners at y 20 get a depth. In elevation plan y becomes height and the code
         // number moves the point toward -y, so corner 1 lands at (10, -50, 20) while corner 3,
         // without a text, stays at depth 0.
         d.Code(10, 20, "50");
         d.Code(30, 20, "50");
       },
       0, 0, 1,
       [](const T3DEntData& m) {
         ExpectPoint(m.f4[0].p1, 10, -50, 20);
         ExpectPoint(m.f4[0].p3, 30, 0, 40);
         EXPECT_EQ(m.f4[0].r, 7);
         EXPECT_EQ(m.f4[0].b, 9);
       }},
      {"full disc, bottom and top",
       [](TDrawing& d) {
         TJwwEntSldC& s = d.Add(kEntSldC, d.jg.EntSldC, d.jg.EntSldCN);
         s.cx = 5, s.cy = 5, s.cr = 10, s.he = 1, s.fl = 100;
         d.Code(5, 5, "0,300");
       },
       0, 48, 0, [](const T3DEntData& m) { EXPECT_NEAR(m.f3[47].p3.z, 300, 1e-9); }},
      {"wall along a quarter arc",
       [](TDrawing& d) {
         TJwwEntSldC& s = d.Add(kEntSldE, d.jg.EntSldE, d.jg.EntSldEN);
         s.cr = 10, s.he = 1, s.da = kQuarter;
         d.Code(0, 0, "0,2400");
       },
       0, 0, 6, [](const T3DEntData& m) { ExpectPoint(m.f4[0].p4, 10, 0, 2400); }},
      {"equal-width ring band",
       [](TDrawing& d) {
         TJwwEntSldD& s = d.Add(kEntSldG, d.jg.EntSldG, d.jg.EntSldGN);
         // The band keeps its width of 10 - 8 = 2 on the flattened axis: the outer curve ends at
         // 10 * 0.5 = 5 and the inner one at 3, where scaling ri would give 4.
         s.cr = 10, s.he = 0.5, s.da = kQuarter, s.ri = 8;
       },
       0, 0, 6, [](const T3DEntData& m) { ExpectPoint(m.f4[5].p3, 0, 3, 0, 1e-9); }},
      {"ring with no sweep in elevation",
       [](TDrawing& d) {
         d.Elevation();
         TJwwEntSldD& s = d.Add(kEntSldO, d.jg.EntSldO, d.jg.EntSldON);
         // With the sweep left unset the ring closes in 24 quads, so quad 12 starts at 180
         // degrees: x is 50 - 10 = 40, and plan y 50 becomes the height.
         s.cx = 50, s.cy = 50, s.cr = 10, s.he = 1, s.ri = 5;
       },
       0, 0, 24, [](const T3DEntData& m) { ExpectPoint(m.f4[12].p1, 40, 0, 50); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDrawing d;
    c.draw(d);
    const T3DEntData& m = d.Convert();
    ASSERT_EQ(m.lnN, c.lines);
    ASSERT_EQ(m.f3N, c.tris);
    ASSERT_EQ(m.f4N, c.quads);
    c.check(m);
  }
}

}  // namespace
}  // namespace vilk::test
