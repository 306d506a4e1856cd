#include <vector>

#include "SolidTestUtil.h"
#include "convert/Converters.h"

namespace vilk::test {
namespace {

void Triangle(T3DEntData& m, const CodeList& c1, const CodeList& c2, const CodeList& c3,
              const TElevation& ctx = {}, double base = 0) {
  Make3DSolid3(m, {1, 2, 3}, 0, 0, 10, 0, 0, 10, {1, base, ctx, {}}, c1, c2, c3);
}

void Quad(T3DEntData& m, const CodeList& c1, const CodeList& c2, const CodeList& c3, const CodeList& c4,
          const TElevation& ctx = {}, double base = 0) {
  Make3DSolid4(m, {1, 2, 3}, 10, 20, 30, 20, 30, 40, 10, 40, {1, base, ctx, {}}, c1, c2, c3, c4);
}

TEST(Solid3, FacesFromCornerHeights) {
  struct Case {
    const char* name;
    CodeList c1, c2, c3;
    std::vector<double> z;  // height of each face, all corners alike
  };
  const Case cases[] = {
      {"no codes", {}, {}, {}, {5}},
      {"bottom and top", CodeList{u"0", u"200"}, CodeList{u"0", u"200"}, CodeList{u"0", u"200"}, {0, 200}},
      {"plain height text", CodeList{u"2400", u"0"}, CodeList{u"2400", u"0"}, CodeList{u"2400", u"0"},
       {2400, 0}},
      {"counts differ",
       CodeList{u"0", u"200"},
       CodeList{u"0", u"200"},
       CodeList{u"0", u"200", u"h"},
       {0}},
      {"equal heights", CodeList{u"100", u"100"}, CodeList{u"100", u"100"}, CodeList{u"100", u"100"},
       {100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    T3DEntData m;
    // Base level 5 only where no code lifts the corners, so the table stays plain.
    Triangle(m, c.c1, c.c2, c.c3, {}, c.c1.count == 0 ? 5 : 0);
    ASSERT_EQ(m.f3N, static_cast<int32_t>(c.z.size()));
    EXPECT_EQ(m.lnN + m.f4N, 0);  // faces only, no sides
    for (size_t i = 0; i < c.z.size(); ++i) {
      ExpectPoint(m.f3[i].p1, 0, 0, c.z[i]);
      ExpectPoint(m.f3[i].p2, 10, 0, c.z[i]);
      ExpectPoint(m.f3[i].p3, 0, 10, c.z[i]);
    }
  }
}

TEST(Solid4, OneSlopingFaceFromSingleHeights) {
  T3DEntData m;
  Quad(m, CodeList{u"0"}, CodeList{u"0"}, CodeList{u"1000"}, CodeList{u"1000"}, {}, 7);
  ASSERT_EQ(m.f4N, 1);
  EXPECT_EQ(m.enN, 1);
  ExpectPoint(m.f4[0].p1, 10, 20, 7);
  ExpectPoint(m.f4[0].p2, 30, 20, 7);
  ExpectPoint(m.f4[0].p3, 30, 40, 1007);
  ExpectPoint(m.f4[0].p4, 10, 40, 1007);
  EXPECT_EQ(m.f4[0].r, 1);
  EXPECT_EQ(m.f4[0].b, 3);
}

TEST(Solid4, ElevationModePlacesOneFaceBesideThePlacementLine) {
  const CodeList c = CodeList{u"50", u"50"};
  T3DEntData m;
  Quad(m, c, c, c, c, UprightAlongX(), 3);
  ASSERT_EQ(m.f4N, 1);  // the second item is not used
  ExpectPoint(m.f4[0].p1, 10, -50, 23);
  ExpectPoint(m.f4[0].p2, 30, -50, 23);
  ExpectPoint(m.f4[0].p3, 30, -50, 43);
  ExpectPoint(m.f4[0].p4, 10, -50, 43);
}

TEST(Solid4, ElevationLetterPerCorner) {
  // A leaning plane (slope line at 60 degrees): "h" measures the depth
  // perpendicular to it, so that corner moves differently from the others.
  TElevation lean = UprightAlongX();
  lean.sx1 = 0;
  lean.sy1 = 0;
  lean.sx2 = 50;
  lean.sy2 = 86.60254037844386;
  T3DEntData plain, h;
  const CodeList c = CodeList{u"50"};
  Quad(plain, c, c, c, c, lean);
  Quad(h, c, c, c, CodeList{u"50", u"h"}, lean);
  ASSERT_EQ(h.f4N, 1);
  EXPECT_TRUE(SamePoint(plain.f4[0].p1, h.f4[0].p1));
  EXPECT_FALSE(SamePoint(plain.f4[0].p4, h.f4[0].p4));
}

TEST(Solid3, CornerBelowTheSlopeLineStandsTheFaceUpright) {
  TElevation lean = UprightAlongX();
  lean.sx1 = 0;
  lean.sy1 = 5;
  lean.sx2 = 50;
  lean.sy2 = 5 + 86.60254037844386;
  TElevation upright = lean;
  upright.sx1 = upright.ox;
  upright.sy1 = upright.oy;
  upright.sx2 = upright.ox;
  upright.sy2 = upright.oy + 100;
  const CodeList c = CodeList{u"20"};
  // The triangle's corners lie at y 0 and 10: one is below sy1 = 5.
  T3DEntData a, b;
  Triangle(a, c, c, c, lean);
  Triangle(b, c, c, c, upright);
  ASSERT_EQ(a.f3N, 1);
  EXPECT_TRUE(SamePoint(a.f3[0].p1, b.f3[0].p1));
  EXPECT_TRUE(SamePoint(a.f3[0].p3, b.f3[0].p3));
  // Within 1e-4 of sy1 counts as on it: the leaning plane is kept.
  lean.sy1 = 0.5e-4;
  lean.sy2 = 0.5e-4 + 86.60254037844386;
  T3DEntData k;
  Triangle(k, c, c, c, lean);
  EXPECT_FALSE(SamePoint(k.f3[0].p3, b.f3[0].p3));
}

}  // namespace
}  // namespace vilk::test
