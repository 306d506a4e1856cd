// Whatever a code list says, the curve converters store only finite
// coordinates and a bounded number of items.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "convert/Converters.h"
#include "convert_curves/CurveTest.h"

namespace vilk {
namespace {


bool Finite(const T3DPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

TElevation Leaning() {
  TElevation e;
  e.elev = true;
  e.px1 = 5;
  e.px2 = 105;
  e.py2 = 30;
  e.ox = 1;
  e.oy = -2;
  e.sx1 = 1;
  e.sy1 = -2;
  e.sx2 = 51;
  e.sy2 = 84.6;
  return e;
}

TEST(HostileCodesTest, EveryStoredCoordinateIsFiniteAndTheCountBounded) {
  // Spirals of an endless sweep take the most steps allowed; they run with
  // one radius and in plan mode only, to keep the test quick.
  const std::vector<CodeList> endless = {
      CodeList{u"0", u"1", u"15", u"0", u"0", u"0", u"0", u"1e300"},
      CodeList{u"0", u"1", u"-1", u"0", u"0", u"0", u"0", u"-1e300", u"1e300", u"-1e300", u"1e300"},
  };
  std::vector<CodeList> lists = {
      CodeList{},
      CodeList{u"h"},
      CodeList{u"v"},
      CodeList{u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"i", u"j", u"k", u"l", u"m"},
      CodeList{u"0", u"0", u"0"},                                    // step 0
      CodeList{u"-5", u"-7", u"-3", u"-9", u"-9", u"-9", u"-9", u"-90", u"-9", u"-9", u"-9"},
      CodeList{u"1e300", u"-1e300", u"1e300", u"-1e300", u"1e300", u"1e300", u"1e300"},
      CodeList{u"0", u"1", u"15", u"0", u"0", u"1e-300", u"1e300", u"720"},
      CodeList{u"0", u"1", u"15", u"1e308", u"1e308", u"1e308", u"1e308", u"360", u"1e308"},
      CodeList{u"1000", u"3000", u"15", u"0", u"0", u"0", u"5", u"360", u"-1e300"},
      CodeList{u"1000", u"h", u"15", u"0", u"0", u"0", u"5", u"360", u"0", u"0", u"0", u"v"},
  };
  lists.insert(lists.end(), endless.begin(), endless.end());
  const size_t first_endless = lists.size() - endless.size();
  const double radii[] = {10, 0, -100};
  const double factors[] = {1, 1e13};  // the second overflows scaled items
  const TElevation contexts[] = {TElevation{}, Leaning()};

  using Convert =
      std::function<void(T3DEntData&, double, double, const CodeList&, const TElevation&)>;
  struct Converter {
    const char* name;
    bool elevation;  // whether it reads the layer's elevation set-up
    Convert convert;
  };
  const Converter converters[] = {
      {"circle", true,
       [](T3DEntData& m, double cr, double f, const CodeList& c, const TElevation& ctx) {
         Make3DCircle(m, {1, 1, 1}, 0, 0, cr, {f, 3, ctx, {}}, c);
       }},
      {"arc", true,
       [](T3DEntData& m, double cr, double f, const CodeList& c, const TElevation& ctx) {
         Make3DArc(m, {1, 1, 1}, 0, 0, cr, 0.5, 1e300, -1e300, 30, {f, 3, ctx, {}}, c);
       }},
      {"upright", false,
       [](T3DEntData& m, double cr, double f, const CodeList& c, const TElevation&) {
         Make3DUprightArc(m, {1, 1, 1}, 0, 0, cr, 0.1, 10, 100, 180, {f, 3, {}, {}}, c);
       }},
      {"globe", false,
       [](T3DEntData& m, double cr, double f, const CodeList& c, const TElevation&) {
         Make3DSphere(m, {1, 1, 1}, 0, 0, cr, 0, 45, {f, 3, {}, {}}, c);
       }},
  };

  for (const auto& [name, elevation, convert] : converters) {
    for (size_t li = 0; li < lists.size(); ++li) {
      for (const double cr : radii) {
        for (const double f : factors) {
          for (const TElevation& ctx : contexts) {
            if (ctx.elev && !elevation) continue;
            if (li >= first_endless && (cr != radii[0] || ctx.elev)) continue;
            T3DEntData m;
            convert(m, cr, f, lists[li], ctx);
            SCOPED_TRACE(testing::Message() << name << " list " << li << " cr " << cr << " f "
                                            << f << " elev " << ctx.elev);
            ASSERT_LE(m.lnN, 3 * kMaxCurveSegments);
            EXPECT_EQ(m.enN, m.lnN);
            if (f == 1) {
              EXPECT_GT(m.lnN, 0);
            }
            for (int32_t i = 0; i < m.lnN; ++i) {
              ASSERT_TRUE(Finite(m.ln[i].p1) && Finite(m.ln[i].p2)) << i;
            }
          }
        }
      }
    }
  }
}

TEST(HostileCodesTest, SpiralStepsAreCapped) {
  const CodeList c = CodeList{u"0", u"1", u"15", u"0", u"0", u"0", u"0", u"-1e300"};
  T3DEntData m;
  Make3DCircle(m, {1, 1, 1}, 0, 0, 10, {1, 0, {}, {}}, c);
  EXPECT_EQ(m.lnN, 3 * kMaxCurveSegments);
  T3DEntData u;
  Make3DUprightArc(u, {1, 1, 1}, 0, 0, 10, 0.1, 0, 0, 0, {1, 0, {}, {}}, c);
  EXPECT_EQ(u.lnN, 3 * kMaxCurveSegments);
}

// Where a radius reaches 0, the flatness is 1: the ellipse is its centre
// point, and no item is lost to a division by zero.
TEST(HostileCodesTest, ZeroRadiusKeepsEveryLine) {
  {
    // Circle of radius 0 with a second semi-axis: 24 steps, all kept.
    T3DEntData m;
    const CodeList c = CodeList{u"0", u"100", u"15", u"0", u"0", u"0", u"5"};
    Make3DCircle(m, {1, 1, 1}, 4, 6, 0, {1, 0, {}, {}}, c);
    ASSERT_EQ(m.lnN, 96);
    EXPECT_TRUE(test::Near(m.ln[1].p1, test::P(4, 6, 100)));
  }
  {
    // A spiral from radius -100 to 100 passes radius 0 at its second step.
    T3DEntData m;
    const CodeList c = CodeList{u"0", u"100", u"15", u"0", u"0", u"100", u"0", u"60"};
    Make3DArc(m, {1, 1, 1}, 4, 6, -100, 0.5, 0, 0, 0, {1, 0, {}, {}}, c);
    ASSERT_EQ(m.lnN, 12);
    EXPECT_TRUE(test::Near(m.ln[3].p2, test::P(4, 6, 50)));  // A(2) at the centre
  }
  {
    // Upright spiral of radius 0 throughout, with an other semi-axis item.
    T3DEntData m;
    const CodeList c = CodeList{u"1000", u"100", u"15", u"0", u"0", u"0", u"5", u"360"};
    Make3DUprightArc(m, {1, 1, 1}, 4, 6, 0, 0.1, 0, 0, 0, {1, 0, {}, {}}, c);
    ASSERT_EQ(m.lnN, 72);
    EXPECT_TRUE(test::Near(m.ln[71].p1, test::P(4, -94, 0), 1e-9));
  }
}

}  // namespace
}  // namespace vilk
