// The faces added with ConvertOptions::surfaces: exact faces of one small
// case per construct, the degenerate cases, and closed constructs closed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "convert/CodeList.h"
#include "convert/Converters.h"
#include "convert/Surfaces.h"
#include "model/ModelWalk.h"
#include "model/T3DEntData.h"

namespace vilk::test {
namespace {

// Unit factor 1 and base level 0, so the heights written in the codes come out unchanged as z; the
// empty third field means plan, not elevation.
const LayerSetup kSurfaces{1, 0, {}, {.surfaces = true}};
const Colour kColour{10, 20, 30};
// Each component of kColour gives an odd sum with 255, so the rounding shows: (10 + 255) / 2 =
// 132.5 becomes 133.
const Colour kTint{133, 138, 143};  // halfway to white, rounded up

// The added faces of a model, corners in order, with their colours.
struct Face {
  std::vector<T3DPoint> corners;
  Colour colour;
};

// Keeps the order in which ForEachItem walks the model, and the tests rely on that when they name
// f[0], f[1] and so on. Lines, and faces not marked as surfaces, are left out.
std::vector<Face> AddedFaces(const T3DEntData& m) {
  std::vector<Face> out;
  ForEachItem(m, [&](size_t pos, const auto& item) {
    if (!m.IsSurface(static_cast<int32_t>(pos))) return;
    using Item = std::decay_t<decltype(item)>;
    // The walk hands over items of several types, so the branch must be chosen at compile time: a
    // line has no p3 to read.
    if constexpr (std::is_same_v<Item, T3DFace3>) {
      out.push_back({{item.p1, item.p2, item.p3}, {item.r, item.g, item.b}});
    } else if constexpr (std::is_same_v<Item, T3DFace4>) {
      out.push_back({{item.p1, item.p2, item.p3, item.p4}, {item.r, item.g, item.b}});
    }
  });
  return out;
}

// Compares corner by corner, so the starting corner and the turn count, not just the set of
// points. The colour is held to kTint, so this fits only constructs drawn in kColour.
void ExpectFace(const Face& f, const std::vector<T3DPoint>& want) {
  ASSERT_EQ(f.corners.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "corner " << i);
    EXPECT_NEAR(f.corners[i].x, want[i].x, 1e-9);
    EXPECT_NEAR(f.corners[i].y, want[i].y, 1e-9);
    EXPECT_NEAR(f.corners[i].z, want[i].z, 1e-9);
  }
  EXPECT_EQ(f.colour.r, kTint.r);
  EXPECT_EQ(f.colour.g, kTint.g);
  EXPECT_EQ(f.colour.b, kTint.b);
}

// Every face of the model (the design's and the added ones) as corner lists.
std::vector<std::vector<T3DPoint>> AllFaces(const T3DEntData& m) {
  // The design's own faces are needed here because some constructs close only with them: a slab
  // draws its bottom and top itself and gets just the sides added.
  std::vector<std::vector<T3DPoint>> out;
  ForEachItem(m, [&](size_t, const auto& item) {
    using Item = std::decay_t<decltype(item)>;
    if constexpr (std::is_same_v<Item, T3DFace3>) out.push_back({item.p1, item.p2, item.p3});
    if constexpr (std::is_same_v<Item, T3DFace4>)
      out.push_back({item.p1, item.p2, item.p3, item.p4});
  });
  return out;
}

// Closed: every edge (corners matched to a millionth) belongs to exactly two
// faces. Outward (for constructs made of added faces only): the volume the
// faces enclose, by their turn, is positive.
using Key = std::tuple<long long, long long, long long>;
// Rounding to whole millionths lets corners computed by different routes, say 0 and 1e-15, share
// one map key. The coordinates must be finite and small enough for a long long after scaling.
Key KeyOf(const T3DPoint& p) {
  return {std::llround(p.x * 1e6), std::llround(p.y * 1e6), std::llround(p.z * 1e6)};
}

// Edges are counted without direction, so this says nothing about which way faces turn;
// SignedVolume covers that. An empty list passes, which is why the callers also check the number
// of faces.
void ExpectClosed(const std::vector<std::vector<T3DPoint>>& faces) {
  std::map<std::pair<Key, Key>, int> edges;
  for (const auto& f : faces) {
    for (size_t i = 0; i < f.size(); ++i) {
      Key a = KeyOf(f[i]), b = KeyOf(f[(i + 1) % f.size()]);
      // Without this skip the collapsed edge would be counted once, as an edge from a point to
      // itself, and reported open.
      if (a == b) continue;  // a triangle given as a quadrilateral
      // Neighbouring faces that turn alike run along their shared edge in opposite directions;
      // sorting the ends makes both count towards the same entry.
      if (b < a) std::swap(a, b);
      ++edges[{a, b}];
    }
  }
  int open = 0;
  // Counts edges used once (a gap) as well as those used three times or more (overlapping or
  // doubled faces).
  for (const auto& [edge, n] : edges) open += n != 2;
  EXPECT_EQ(open, 0) << "edges not shared by exactly two faces";
}

// Splits each face into a fan of triangles from its first corner and adds the signed tetrahedron
// each one forms with the origin. Corners running counterclockwise seen from outside give a
// positive sum. The result is a volume only for closed faces; then the position of the origin does
// not matter.
double SignedVolume(const std::vector<std::vector<T3DPoint>>& faces) {
  double v = 0;
  for (const auto& f : faces) {
    for (size_t i = 1; i + 1 < f.size(); ++i) {
      const T3DPoint &a = f[0], &b = f[i], &c = f[i + 1];
      v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
            a.z * (b.x * c.y - b.y * c.x)) /
           6;
    }
  }
  return v;
}

TEST(Surfaces, TintIsHalfwayToWhite) {
  const Colour t = SurfaceColour({0, 255, 100});
  EXPECT_EQ(t.r, 128);
  EXPECT_EQ(t.g, 255);
  EXPECT_EQ(t.b, 178);
  // -1 must count as 0 and 300 as 255: unclamped, they would give 127 and 278 instead of 128 and
  // 255.
  const Colour own = SurfaceColour({-1, 300, 0});  // components outside 0 to 255
  EXPECT_EQ(own.r, 128);
  EXPECT_EQ(own.g, 255);
}

TEST(Surfaces, WallBetweenItsTwoLines) {
  T3DEntData m;
  const CodeList c(u"0,2400");
  Make3DLine(m, kColour, 0, 0, 10, 0, kSurfaces, c, c);
  EXPECT_EQ(m.lnN, 4);  // the outline as without surfaces
  const std::vector<Face> f = AddedFaces(m);
  ASSERT_EQ(f.size(), 1u);
  // Along the line at the first height, then back at the second, so the quadrilateral does not
  // cross itself.
  ExpectFace(f[0], {{0, 0, 0}, {10, 0, 0}, {10, 0, 2400}, {0, 0, 2400}});
}

TEST(Surfaces, SlabIsAClosedPrism) {
  T3DEntData m;
  const CodeList c(u"0,100");
  Make3DSolid3(m, kColour, 0, 0, 10, 0, 0, 10, kSurfaces, c, c, c);
  EXPECT_EQ(m.f3N, 2);  // bottom and top
  const std::vector<Face> f = AddedFaces(m);
  ASSERT_EQ(f.size(), 3u);
  // Seen from -y, outside the slab, these corners run counterclockwise. Each side follows one edge
  // of the triangle at the first height and returns at the second.
  ExpectFace(f[0], {{0, 0, 0}, {10, 0, 0}, {10, 0, 100}, {0, 0, 100}});
  ExpectFace(f[1], {{10, 0, 0}, {0, 10, 0}, {0, 10, 100}, {10, 0, 100}});
  ExpectFace(f[2], {{0, 10, 0}, {0, 0, 0}, {0, 0, 100}, {0, 10, 100}});
  ExpectClosed(AllFaces(m));

  // Corners turning clockwise, and the heights the other way round: still outward.
  T3DEntData cw;
  // Reversing the heights flips a side once and the clockwise corners flip it again, so the plain
  // order, first height and then second, already faces outward.
  const CodeList down(u"100,0");
  Make3DSolid4(cw, kColour, 0, 0, 0, 10, 10, 10, 10, 0, kSurfaces, down, down, down, down);
  const std::vector<Face> g = AddedFaces(cw);
  ASSERT_EQ(g.size(), 4u);
  ExpectFace(g[0], {{0, 0, 100}, {0, 10, 100}, {0, 10, 0}, {0, 0, 0}});  // faces -x
  ExpectClosed(AllFaces(cw));
}

TEST(Surfaces, RoundSlabsAreClosed) {
  struct Case {
    std::string name;
    std::function<void(T3DEntData&)> convert;
    size_t added;
  };
  const CodeList c(u"0,100,90");  // heights 0 and 100, segment angle 90: 4 steps
  // The added faces are the upright sides only. A ring has 4 outer and 4 inner ones, 8 in all; a
  // part of a ring gains one at each cut end, making 10.
  const std::vector<Case> cases{
      {"disc",
       [&](T3DEntData& m) { Make3DSolidC(m, kColour, 0, 0, 10, 1, 0, 0, 0, 100, kSurfaces, c); },
       4},
      {"sector",
       [&](T3DEntData& m) { Make3DSolidC(m, kColour, 0, 0, 10, 1, 0, 1.5, 0, 0, kSurfaces, c); },
       6},
      {"segment",
       [&](T3DEntData& m) { Make3DSolidC(m, kColour, 0, 0, 10, 1, 0, 1.5, 0, 5, kSurfaces, c); },
       6},
      {"tangent piece",
       [&](T3DEntData& m) { Make3DSolidC(m, kColour, 0, 0, 10, 1, 0, 1.5, 0, 10, kSurfaces, c); },
       6},
      {"whole ring",
       [&](T3DEntData& m) {
         Make3DSolidOG(m, 0, kColour, 0, 0, 10, 1, 0, 2 * 3.141592653589793, 0, 5, kSurfaces, c);
       },
       8},
      {"part of a ring",
       [&](T3DEntData& m) {
         Make3DSolidOG(m, 1, kColour, 0, 0, 10, 0.5, 0, 1.5, 0, 5, kSurfaces, c);
       },
       10},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    T3DEntData m;
    k.convert(m);
    EXPECT_EQ(AddedFaces(m).size(), k.added);
    ExpectClosed(AllFaces(m));
  }
}

TEST(Surfaces, CylinderAndConeAreClosedAndFaceOut) {
  struct Case {
    const char16_t* codes;
    size_t added;
    double volume;
  };
  // r 10, 24 steps: a band of 24 quadrilaterals and two caps of 24 triangles.
  const double prism24 = 24 * 0.5 * 100 * std::sin(2 * 3.141592653589793 / 24);
  // 24 + 2 * 24 = 72 faces. The second case swaps the heights and must still enclose a positive
  // volume. The third narrows almost to a point, hence a third of the prism, yet keeps both caps;
  // the tolerance of a thousandth allows for the small top.
  for (const Case& k : std::vector<Case>{{u"0,100", 72, prism24 * 100},
                                         {u"100,0", 72, prism24 * 100},
                                         {u"0,100,15,0,0,0.001", 72, prism24 * 100 / 3}}) {
    SCOPED_TRACE(ToUtf8(k.codes));
    T3DEntData m;
    Make3DCircle(m, kColour, 0, 0, 10, kSurfaces, CodeList(k.codes));
    EXPECT_EQ(m.lnN, 96);
    const std::vector<Face> f = AddedFaces(m);
    EXPECT_EQ(f.size(), k.added);
    ExpectClosed(AllFaces(m));
    EXPECT_NEAR(SignedVolume(AllFaces(m)), k.volume, k.volume * 1e-3);
  }
  // The first band face of the cylinder, facing out.
  T3DEntData m;
  Make3DCircle(m, kColour, 0, 0, 10, kSurfaces, CodeList(u"0,100,90"));
  const std::vector<Face> f = AddedFaces(m);
  // A segment angle of 90 gives 4 steps: 4 band quadrilaterals and two caps of 4 triangles.
  ASSERT_EQ(f.size(), 12u);
  ExpectFace(f[0], {{10, 0, 0}, {0, 10, 0}, {0, 10, 100}, {10, 0, 100}});
}

TEST(Surfaces, ArcAndSpiralGetTheirBandOnly) {
  T3DEntData arc;
  Make3DArc(arc, kColour, 0, 0, 10, 1, 0, 90, 0, kSurfaces, CodeList(u"0,100"));
  EXPECT_EQ(AddedFaces(arc).size(), 6u);  // 90 degrees in steps of 15, no caps

  T3DEntData spiral;
  // Two turns, 720 degrees in steps of 15, make 48 faces, each rising 3000 / 48 = 62.5. The last
  // code is the width, so the outer edge runs at radius 1000 + 900 = 1900.
  Make3DCircle(spiral, kColour, 0, 0, 1000, kSurfaces, CodeList(u"0,3000,15,0,0,0,0,720,900"));
  const std::vector<Face> f = AddedFaces(spiral);
  ASSERT_EQ(f.size(), 48u);
  ExpectFace(
      f[0],
      {{1000, 0, 0},
       {1000 * std::cos(3.141592653589793 / 12), 1000 * std::sin(3.141592653589793 / 12), 62.5},
       {1900 * std::cos(3.141592653589793 / 12), 1900 * std::sin(3.141592653589793 / 12), 62.5},
       {1900, 0, 0}});
}

TEST(Surfaces, MembersAreClosed) {
  struct Case {
    std::string name;
    CodeList end1, end2;
    size_t added;
    double volume;
  };
  const CodeList beam{u"0", u"100", u"50", u"d"};
  // Each end that has a size is closed by a fan with one triangle per side: 4 for the beam, 24 for
  // the pipe. The pyramid's second end is a single point, so it needs no cap and its sides are
  // triangles.
  const std::vector<Case> cases{
      {"beam", beam, beam, 4 + 2 * 4, 1000.0 * 100 * 50},
      {"pyramid", beam, CodeList{u"0"}, 4 + 4, 1000.0 * 100 * 50 / 3},
      {"pipe", CodeList{u"0", u"100", u"T"}, CodeList{u"0", u"100", u"t"}, 24 + 2 * 24,
       1000.0 * 24 * 0.5 * 50 * 50 * std::sin(2 * 3.141592653589793 / 24)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    T3DEntData m;
    Make3DMember(m, kColour, 0, 0, 1000, 0, kSurfaces, k.end1, k.end2);
    EXPECT_EQ(AddedFaces(m).size(), k.added);
    ExpectClosed(AllFaces(m));
    EXPECT_NEAR(SignedVolume(AllFaces(m)), k.volume, k.volume * 1e-9);
  }
  // The beam's first side: its top, turned to face up.
  T3DEntData m;
  Make3DMember(m, kColour, 0, 0, 1000, 0, kSurfaces, beam, beam);
  const std::vector<Face> f = AddedFaces(m);
  ASSERT_FALSE(f.empty());
  // The section is centred on the member's axis: 100 across gives y from -50 to 50, and 50 high
  // puts the top at z = 25.
  ExpectFace(f[0], {{0, 50, 25}, {0, -50, 25}, {1000, -50, 25}, {1000, 50, 25}});
}

TEST(Surfaces, GlobeIsClosedAndArchHasItsThickness) {
  T3DEntData globe;
  Make3DSphere(globe, kColour, 0, 0, 10, 1, 0, kSurfaces, CodeList(u"0"));
  // 12 bands of 15 degrees from pole to pole, each with 24 faces. At the poles one edge shrinks to
  // a point, leaving triangles.
  EXPECT_EQ(AddedFaces(globe).size(), 12u * 24u);  // 24 triangles at each pole
  ExpectClosed(AllFaces(globe));
  const double ball = 4.0 / 3 * 3.141592653589793 * 1000;
  // The flat faces cut inside the true ball, so the volume falls a little short; the tolerance of
  // 5 percent covers that.
  EXPECT_NEAR(SignedVolume(AllFaces(globe)), ball, ball * 0.05);

  T3DEntData arch;
  Make3DUprightArc(arch, kColour, 0, 0, 10, 0.1, 0, 180, 0, kSurfaces, CodeList(u"1000,50"));
  // 180 degrees in steps of 15 give one face per step. The band has free edges, so it is not
  // tested as closed.
  EXPECT_EQ(AddedFaces(arch).size(), 12u);
}

TEST(Surfaces, NoFaceWithoutArea) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string name;
    std::function<void(T3DEntData&)> convert;
  };
  const std::vector<Case> cases{
      {"member of zero width",
       [](T3DEntData& m) {
         const CodeList c{u"0", u"0", u"0", u"D"};
         Make3DMember(m, kColour, 0, 0, 10, 0, kSurfaces, c, c);
       }},
      {"circle without codes",
       [](T3DEntData& m) { Make3DCircle(m, kColour, 0, 0, 10, kSurfaces, CodeList()); }},
      {"cylinder of zero height",
       [](T3DEntData& m) { Make3DCircle(m, kColour, 0, 0, 10, kSurfaces, CodeList(u"100,100")); }},
      {"wall of equal heights",
       [](T3DEntData& m) {
         Make3DLine(m, kColour, 0, 0, 10, 0, kSurfaces, CodeList(u"5,5"), CodeList(u"5,5"));
       }},
      {"wall of zero length",
       [](T3DEntData& m) {
         Make3DLine(m, kColour, 3, 3, 3, 3, kSurfaces, CodeList(u"0,5"), CodeList(u"0,5"));
       }},
      {"wall with one height at one end",
       [](T3DEntData& m) {
         // A wall face needs two heights at both ends. Here the outline still has lines, but none
         // of them may be filled.
         Make3DLine(m, kColour, 0, 0, 10, 0, kSurfaces, CodeList(u"0,5"), CodeList(u"5"));
       }},
      {"slab on a line",
       [](T3DEntData& m) {
         // The three corners lie on one line, so the slab encloses nothing. Its sides alone would
         // have area, 5 by 100 for the first, and must still be left out.
         const CodeList c(u"0,100");
         Make3DSolid3(m, kColour, 0, 0, 5, 0, 10, 0, kSurfaces, c, c, c);
       }},
      {"non-finite corner",
       [nan](T3DEntData& m) {
         // Comparisons with NaN are false, so a check for too small an area could let this corner
         // through; the whole face must be dropped.
         Make3DLine(m, kColour, nan, 0, 10, 0, kSurfaces, CodeList(u"0,5"), CodeList(u"0,5"));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    T3DEntData m;
    k.convert(m);
    EXPECT_TRUE(AddedFaces(m).empty());
    // The model's own count must agree with the walk, so that no surface is recorded without a
    // face.
    EXPECT_EQ(m.surfN, 0);
  }
}

TEST(Surfaces, OffAddsNothing) {
  T3DEntData m;
  const CodeList c(u"0,100");
  Make3DSolid3(m, kColour, 0, 0, 10, 0, 0, 10, {1, 0, {}, {}}, c, c, c);
  Make3DCircle(m, kColour, 0, 0, 10, {1, 0, {}, {}}, c);
  Make3DLine(m, kColour, 0, 0, 10, 0, {1, 0, {}, {}}, c, c);
  // The two triangles are the slab's own bottom and top, present without the option and not
  // counted in surfN. The circle and the wall draw lines only.
  EXPECT_EQ(m.f3N, 2);
  EXPECT_EQ(m.f4N, 0);
  EXPECT_EQ(m.surfN, 0);
}

}  // namespace
}  // namespace vilk::test
