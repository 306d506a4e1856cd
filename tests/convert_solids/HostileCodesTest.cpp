// Whatever the code lists and records say, no converter of members and
// solids stores a non-finite coordinate, and the work stays bounded.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "SolidTestUtil.h"
#include "convert/Converters.h"

namespace vilk::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool Finite(const T3DPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Every stored item finite, the index consistent, the item count bounded.
void ExpectSound(const T3DEntData& m, int32_t maxItems) {
  // A failed ASSERT returns from this helper alone, so the caller still goes on to its next
  // converter. Checking the bound first also keeps the loops below short.
  ASSERT_EQ(m.enN, m.lnN + m.f3N + m.f4N);
  ASSERT_LE(m.enN, maxItems);
  for (int32_t i = 0; i < m.lnN; ++i) {
    ASSERT_TRUE(Finite(m.ln[i].p1) && Finite(m.ln[i].p2)) << "line " << i;
  }
  for (int32_t i = 0; i < m.f3N; ++i) {
    ASSERT_TRUE(Finite(m.f3[i].p1) && Finite(m.f3[i].p2) && Finite(m.f3[i].p3)) << "tri " << i;
  }
  for (int32_t i = 0; i < m.f4N; ++i) {
    ASSERT_TRUE(Finite(m.f4[i].p1) && Finite(m.f4[i].p2) && Finite(m.f4[i].p3) &&
                Finite(m.f4[i].p4))
        << "quad " << i;
  }
}

std::vector<CodeList> HostileLists() {
  // Four hundred nines exceed the largest double, about 1.8e308, so this item is a number that
  // cannot be represented.
  static const Text long_number(400, u'9');
  return {
      {},
      CodeList{u"1e308", u"1e308", u"1e308", u"1e308", u"1e308", u"T"},
      CodeList{u"-1e308", u"1e308", u"-1e308", u"1e308", u"-1e308", u"D"},
      CodeList{u"1e308", u"-1e308"},
      CodeList{u"1e308", u"-1e308", u"1e308", u"h"},
      CodeList{u"0", u"0", u"0", u"0", u"0", u"t"},
      CodeList{u"-5", u"-5", u"-5", u"-5", u"-5", u"d"},
      CodeList{u"a", u"b", u"c"},
      CodeList{long_number, long_number, u"t"},
      CodeList{u"0", u"1e-320", u"1e308", u"T"},
      CodeList{u"nan", u"inf", u"-inf", u"t"},
      CodeList{u"1", u"2", u"1e308", u"1e308", u"v"},
      CodeList{u"0", u"0", u"1.5"},
      CodeList{u"h"},
  };
}

// Elevation set-ups from none at all to degenerate. In wild, px2 - px1 would be -2e308, which
// overflows to infinity before any scaling, and ox brings in a NaN.
std::vector<TElevation> Contexts() {
  TElevation lean = UprightAlongX();
  lean.sx2 = 1;
  lean.sy2 = 1e-300;  // all but horizontal
  TElevation wild;
  wild.elev = true;
  wild.px1 = 1e308;
  wild.px2 = -1e308;
  wild.ox = kNaN;
  wild.sx2 = 1e308;
  wild.sy2 = 1e308;
  TElevation still;  // a placement line of no length
  still.elev = true;
  return {TElevation{}, UprightAlongX(), lean, wild, still};
}

// The axis, up to 360 lines along the member and an outline of up to 360 sides at each end, since
// the polygon step is never finer than one degree.
constexpr int32_t kMemberBound = 1 + 360 + 2 * 360;
// Two fans at most, each capped per curve.
constexpr int32_t kRoundBound = 2 * kMaxCurveSegments;

TEST(HostileCodes, EveryConverterStaysFiniteAndBounded) {
  const std::vector<CodeList> lists = HostileLists();
  const std::vector<TElevation> contexts = Contexts();
  const double records[][3] = {{0, 0, 10}, {1e308, -1e308, 1e308}, {kNaN, 0, 0}};
  // Sweeps: none, negative, beyond a turn, non-finite; shapes and rings alike.
  const double sweeps[] = {0, -1, 7, kNaN, std::numeric_limits<double>::infinity()};
  // One model serves every call, so DataInit must come before each converter; otherwise earlier
  // items would count toward the next bound.
  T3DEntData m;
  // The factor 1e13 turns a code of 1e308 into infinity when multiplied, although the code itself
  // is finite.
  for (const double f : {1.0, 1e13}) {
    for (size_t li = 0; li < lists.size(); ++li) {
      const CodeList& a = lists[li];
      // Pairs each list with the next, the last wrapping round to the empty first, so that ends
      // and corners get differing codes.
      const CodeList& b = lists[(li + 1) % lists.size()];
      for (const TElevation& ctx : contexts) {
        for (const auto& rec : records) {
          SCOPED_TRACE(testing::Message() << "f " << f << " list " << li << " x " << rec[0]);
          const double x = rec[0], y = rec[1], cr = rec[2];
          m.DataInit();
          Make3DMember(m, {1, 2, 3}, x, y, 100, 0, {f, 0, {}, {}}, a, b);
          ExpectSound(m, kMemberBound);
          m.DataInit();
          // Both ends share one plan point and one list, so the member has no length, and the base
          // height is itself 1e308.
          Make3DMember(m, {1, 2, 3}, x, y, x, y, {f, 1e308, {}, {}}, a, a);
          ExpectSound(m, kMemberBound);
          m.DataInit();
          Make3DSolid3(m, {1, 2, 3}, x, y, 10, 0, 0, 10, {f, 0, ctx, {}}, a, b, a);
          // A slab has at most a bottom and a top face, whatever its corner codes say.
          ExpectSound(m, 2);
          m.DataInit();
          Make3DSolid4(m, {1, 2, 3}, x, y, 10, 0, 10, 10, 0, 10, {f, 0, ctx, {}}, a, a, a, b);
          ExpectSound(m, 2);
          for (const double da : sweeps) {
            for (const double fl : {0.0, 5.0, 10.0, 100.0}) {
              m.DataInit();
              Make3DSolidC(m, {1, 2, 3}, x, y, cr, 0.5, 1, da, 0.3, fl, {f, 0, ctx, {}}, a);
              ExpectSound(m, kRoundBound);
              m.DataInit();
              Make3DSolidE(m, {1, 2, 3}, x, y, cr, 0.5, 1, da, 0.3, fl, {f, 0, ctx, {}}, a);
              ExpectSound(m, kRoundBound);
            }
            for (const int32_t st : {0, 1}) {
              // The radius 1e-320 is above zero but so small that dividing 10 by it gives
              // infinity.
              for (const double ri : {0.0, 8.0, 1e-320}) {
                m.DataInit();
                Make3DSolidOG(m, st, {1, 2, 3}, x, y, cr, 0.5, 1, da, 0.3, ri, {f, 0, ctx, {}}, a);
                ExpectSound(m, kRoundBound);
              }
            }
          }
        }
      }
    }
  }
}

// A sweep of 1e300 in one-degree steps could never finish, so the count must land exactly on the
// cap. In plan the heights 0 and 100 give two capped curves; in elevation there is one.
TEST(HostileCodes, HugeSweepIsCappedPerCurve) {
  // The step is the third item in plan but the second in elevation, hence two lists that both ask
  // for one degree.
  const CodeList step1 = CodeList{u"0", u"100", u"1"};
  const CodeList elevStep1 = CodeList{u"0", u"1"};
  for (const TElevation& ctx : {TElevation{}, UprightAlongX()}) {
    SCOPED_TRACE(ctx.elev);
    const CodeList& c = ctx.elev ? elevStep1 : step1;
    T3DEntData m;
    Make3DSolidC(m, {1, 2, 3}, 0, 0, 10, 1, 0, 1e300, 0, 0, {1, 0, ctx, {}}, c);
    EXPECT_EQ(m.f3N, (ctx.elev ? 1 : 2) * kMaxCurveSegments);
    m.DataInit();
    Make3DSolidOG(m, 1, {1, 2, 3}, 0, 0, 10, 1, 0, -1e300, 0, 5, {1, 0, ctx, {}}, c);
    EXPECT_EQ(m.f4N, (ctx.elev ? 1 : 2) * kMaxCurveSegments);
    ExpectSound(m, kRoundBound);
  }
}

}  // namespace
}  // namespace vilk::test
