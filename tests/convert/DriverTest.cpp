/*
 * Checks the driver that turns a 2D data set into a 3D model. Make3DData goes through the layers
 * in key order, looks up the code texts of an entity and hands both to one converter of a set.
 * Watched replaces that set with fakes which append to the shared g_calls, so the dispatch tests
 * compare names, arguments and codes; tests on a plain Drawing run the real converters and look at
 * the model. The rest covers layer names, the item budget, progress, the bounds and the elevation
 * scan of a layer.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "convert/LayerIndex.h"
#include "convert/LayerSetup.h"

namespace vilk::test {
namespace {

// What a converter received: its name, its numbers in calling order
// (colours and counts included) and the valid items of its code lists.
struct Call {
  std::string conv;
  // The tests read these by index, so a number added to or moved within a fake's list shifts the
  // positions they rely on.
  std::vector<double> args;
  // Held as copies so that they can be compared after the run has ended.
  std::vector<std::vector<Text>> codes;
  ConvertOptions options;
};
// The fakes are free functions with no object to store into, so their calls collect here until the
// next Watched is built.
std::vector<Call> g_calls;

// Every fake records the options its layer record carries.
void Record(const LayerSetup& l, std::string conv, std::vector<double> args,
            std::vector<std::vector<Text>> codes) {
  g_calls.push_back({std::move(conv), std::move(args), std::move(codes), l.options});
}

// A negative count is taken as an empty list; without the clamp the end would lie before the
// beginning.
std::vector<Text> Valid(const CodeList& c) {
  return std::vector<Text>(c.items.begin(), c.items.begin() + std::max(0, c.count));
}

// Colour fills positions 0 to 2 and the end points 3 to 6, followed by factor, base, both counts
// and the elevation flag.
void FakeLine(T3DEntData&, Colour c, double x1, double y1, double x2, double y2,
              const LayerSetup& l, const CodeList& c1, const CodeList& c2) {
  Record(l, "line",
         {double(c.r), double(c.g), double(c.b), x1, y1, x2, y2, l.f, l.base, double(c1.count),
          double(c2.count), double(l.ctx.elev)},
         {Valid(c1), Valid(c2)});
}
// The first seven numbers are laid out as in FakeLine, so a test can pair either call with its
// line by the same positions.
void FakeMember(T3DEntData&, Colour c, double x1, double y1, double x2, double y2,
                const LayerSetup& l, const CodeList& c1, const CodeList& c2) {
  Record(l, "member",
         {double(c.r), double(c.g), double(c.b), x1, y1, x2, y2, l.f, l.base, double(c1.count),
          double(c2.count)},
         {Valid(c1), Valid(c2)});
}
void FakeCircle(T3DEntData&, Colour, double cx, double cy, double cr, const LayerSetup& l,
                const CodeList& c) {
  Record(l, "circle", {cx, cy, cr, double(c.count)}, {Valid(c)});
}
void FakeArc(T3DEntData&, Colour, double cx, double cy, double cr, double he, double sa, double ea,
             double ka, const LayerSetup& l, const CodeList& c) {
  Record(l, "arc", {cx, cy, cr, he, sa, ea, ka, double(c.count)}, {Valid(c)});
}
void FakeSphere(T3DEntData&, Colour, double cx, double cy, double cr, double he, double ka,
                const LayerSetup& l, const CodeList& c) {
  Record(l, "sphere", {cx, cy, cr, he, ka, double(c.count)}, {Valid(c)});
}
// Takes the same numbers in the same order as FakeArc; the recorded name alone tells which one the
// driver chose.
void FakeUpright(T3DEntData&, Colour, double cx, double cy, double cr, double he, double sa,
                 double ea, double ka, const LayerSetup& l, const CodeList& c) {
  Record(l, "upright", {cx, cy, cr, he, sa, ea, ka, double(c.count)}, {Valid(c)});
}
// The corner coordinates are left out of the record, so the code counts start right after the
// colour, at position 3.
void FakeSolid3(T3DEntData&, Colour c, double, double, double, double, double, double,
                const LayerSetup& l, const CodeList& c1, const CodeList& c2, const CodeList& c3) {
  Record(
      l, "solid3",
      {double(c.r), double(c.g), double(c.b), double(c1.count), double(c2.count), double(c3.count)},
      {Valid(c1), Valid(c2), Valid(c3)});
}
void FakeSolid4(T3DEntData&, Colour c, double, double, double, double, double, double, double,
                double, const LayerSetup& l, const CodeList& c1, const CodeList& c2,
                const CodeList& c3, const CodeList& c4) {
  Record(l, "solid4",
         {double(c.r), double(c.g), double(c.b), double(c1.count), double(c2.count),
          double(c3.count), double(c4.count)},
         {Valid(c1), Valid(c2), Valid(c3), Valid(c4)});
}
// Position 10 is fl and 11 the code count, after colour, centre, radius, he, sa, da and ka.
void FakeSolidC(T3DEntData&, Colour c, double cx, double cy, double cr, double he, double sa,
                double da, double ka, double fl, const LayerSetup& l, const CodeList& codes) {
  Record(
      l, "solidC",
      {double(c.r), double(c.g), double(c.b), cx, cy, cr, he, sa, da, ka, fl, double(codes.count)},
      {Valid(codes)});
}
void FakeSolidE(T3DEntData& m, Colour c, double cx, double cy, double cr, double he, double sa,
                double da, double ka, double fl, const LayerSetup& l, const CodeList& codes) {
  // Records through FakeSolidC and then renames the entry just added, which keeps both layouts the
  // same.
  FakeSolidC(m, c, cx, cy, cr, he, sa, da, ka, fl, l, codes);
  g_calls.back().conv = "solidE";
}
// The kind flag st comes first and pushes the colour to positions 1 to 3, unlike in the other
// solids.
void FakeSolidOG(T3DEntData&, int32_t st, Colour c, double cx, double cy, double cr, double he,
                 double sa, double da, double ka, double ri, const LayerSetup& l,
                 const CodeList& codes) {
  Record(l, "solidOG",
         {double(st), double(c.r), double(c.g), double(c.b), cx, cy, cr, he, sa, da, ka, ri,
          double(codes.count)},
         {Valid(codes)});
}

// A drawing whose converters only record their calls.
struct Watched : Drawing {
  // Empties the shared record, so the calls of an earlier Watched are gone once the next one is
  // built.
  Watched() {
    g_calls.clear();
    // The order must be that of the converter set's members. Line and member, arc and upright, and
    // solidC and solidE have matching signatures, so swapping two of them would still compile.
    conv.converters = {&FakeLine,   &FakeMember,  &FakeCircle, &FakeArc,
                       &FakeSphere, &FakeUpright, &FakeSolid3, &FakeSolid4,
                       &FakeSolidC, &FakeSolidE,  &FakeSolidOG};
  }
};

std::vector<std::string> Names() {
  std::vector<std::string> out;
  for (const Call& c : g_calls) out.push_back(c.conv);
  return out;
}

using Items = std::vector<Text>;

// A line becomes a member when the last code item at either end is a letter such as d or T. The
// first line has it at its start, the second at its end.
TEST(Make3DData, DispatchesLinesByTheirEndLetters) {
  Watched d;
  const gen::Attr a;
  gen::Line(d.jg, a, 0, 0, 10, 0);
  gen::TextAt(d.jg, a, 8, 0, 0, u"0,2400d");
  gen::TextAt(d.jg, a, 8, 10, 0, u"2400");
  gen::Line(d.jg, a, 0, 5, 10, 5);
  gen::TextAt(d.jg, a, 9, 10, 5, u"300T");
  gen::Line(d.jg, a, 0, 9, 10, 9);
  gen::TextAt(d.jg, a, 9, 0, 9, u"300t,");     // the "," makes the last item "0"
  gen::Solid2(d.jg, a, 0, 0, 0, 10, 0);        // solids never become members
  gen::Line(d.jg, {0, 0, 1, 9}, 0, 0, 10, 0);  // auxiliary: skipped
  d.conv.Make3DData(1, {.metres = false});
  ASSERT_EQ(Names(), (std::vector<std::string>{"member", "member", "line", "line"}));
  EXPECT_EQ(g_calls[0].codes[0], (Items{u"0", u"2400", u"d"}));
  EXPECT_EQ(g_calls[0].codes[1], (Items{u"2400", u"0"}));
  EXPECT_EQ(g_calls[1].codes[1], (Items{u"300", u"T"}));
  // The solid starts at (0, 0) too and so finds the same "0,2400d", yet it stays a line.
  EXPECT_EQ(g_calls[3].codes[0], (Items{u"0", u"2400", u"d"}));
}

// A last item g makes a sphere of a circle or an arc. An arc turns upright when its flattening is
// about 0.1 and its first code about 1000: 0.1001 and 999.99995 still pass, 0.1002 or 999 does
// not.
TEST(Make3DData, DispatchesCirclesAndArcs) {
  Watched d;
  const gen::Attr a;
  gen::Circle(d.jg, a, 1, 1, 5);
  gen::TextAt(d.jg, a, 8, 1, 1, u"0,g");
  gen::Circle(d.jg, a, 2, 2, 5);
  gen::Arc(d.jg, a, 3, 3, 5, 0, 90, 0.5, 30);
  gen::TextAt(d.jg, a, 9, 3, 3, u"100g");
  gen::Arc(d.jg, a, 4, 4, 5, 0, 90, 0.1);
  gen::TextAt(d.jg, a, 8, 4, 4, u"1000,0");
  gen::Arc(d.jg, a, 5, 5, 5, 0, 90, 0.1002);
  gen::TextAt(d.jg, a, 8, 5, 5, u"1000,0");
  gen::Arc(d.jg, a, 6, 6, 5, 0, 90, 0.1001);
  gen::TextAt(d.jg, a, 8, 6, 6, u"999.99995");
  gen::Arc(d.jg, a, 7, 7, 5, 0, 90, 0.1);
  gen::TextAt(d.jg, a, 8, 7, 7, u"999,0");
  gen::Arc(d.jg, a, 8, 8, 5, 0, 90, 0.1);  // no code text
  gen::Circle(d.jg, {0, 0, 1, 9}, 9, 9, 5);
  gen::Arc(d.jg, {0, 0, 1, 9}, 9, 9, 5, 0, 90);
  d.conv.Make3DData(1, {.metres = false});
  ASSERT_EQ(Names(), (std::vector<std::string>{"sphere", "circle", "sphere", "upright", "arc",
                                               "upright", "arc", "arc"}));
  // A globe is told one item less than the split count.
  EXPECT_EQ(g_calls[0].args, (std::vector<double>{1, 1, 5, 1.0, 0.0, 1}));
  EXPECT_EQ(g_calls[0].codes[0], (Items{u"0"}));
  // With no text at the centre and no layer default, the converter is still called, with a count
  // of 0.
  EXPECT_EQ(g_calls[1].args.back(), 0);
  EXPECT_EQ(g_calls[2].args, (std::vector<double>{3, 3, 5, 0.5, 30, 1}));
  EXPECT_EQ(g_calls[3].args, (std::vector<double>{4, 4, 5, 0.1, 0, 90, 0, 2}));
}

// A solid of colour 10 brings its own RGB value; with another colour number the table decides, and
// the RGB passed with the solid is ignored.
TEST(Make3DData, DispatchesSolidsWithTheirColours) {
  Watched d;
  d.jg.RGB[3] = MakeRGB(10, 20, 30);
  d.jg.RGB[10] = MakeRGB(99, 99, 99);
  const gen::Attr own{0, 0, 10, 9};  // colour 10, auxiliary line type: converted anyway
  const gen::Attr table{0, 0, 3, 1};
  gen::Solid3(d.jg, own, MakeRGB(1, 2, 3), 0, 0, 1, 0, 0, 1);
  // The point (1, 0) is the second corner of both the triangle and the quadrilateral, so the one
  // text gives each of them codes in the second list only.
  gen::TextAt(d.jg, table, 8, 1, 0, u"5");
  gen::Solid4(d.jg, table, MakeRGB(1, 2, 3), 0, 0, 1, 0, 1, 1, 0, 1);
  gen::SolidC(d.jg, kEntSldC, own, MakeRGB(4, 5, 6), 2, 2, 1, 0.5, 1.5, 3);
  gen::SolidC(d.jg, kEntSldE, table, 0, 2, 2, 1, 0.5, 1.5, 7);
  gen::SolidD(d.jg, kEntSldO, own, MakeRGB(7, 8, 9), 3, 3, 2, 0.25, 6, 1);
  gen::SolidD(d.jg, kEntSldG, table, 0, 3, 3, 2, 0.25, 6, 1);
  gen::TextAt(d.jg, table, 8, 3, 3, u"0,100");
  gen::Line(d.jg, {0, 0, 10, 1}, 0, 0, 1, 1);  // colour 10 on a line: the table's entry
  d.conv.Make3DData(1, {.metres = false});
  ASSERT_EQ(Names(), (std::vector<std::string>{"solid3", "solid4", "solidC", "solidE", "solidOG",
                                               "solidOG", "line"}));
  EXPECT_EQ(g_calls[0].args, (std::vector<double>{1, 2, 3, 0, 2, 0}));
  EXPECT_EQ(g_calls[0].codes[1], (Items{u"5", u"0"}));
  // The solid's own value 1, 2, 3 is ignored here: colour 3 takes 10, 20, 30 from the table.
  EXPECT_EQ(g_calls[1].args, (std::vector<double>{10, 20, 30, 0, 2, 0, 0}));
  // These solids carry no flattening or tilt here, so he is 1 and ka 0. The code count is 0, as no
  // text lies at (2, 2).
  EXPECT_EQ(g_calls[2].args, (std::vector<double>{4, 5, 6, 2, 2, 1, 1, 0.5, 1.5, 0, 3, 0}));
  EXPECT_EQ(g_calls[3].args[10], 7);
  // The ring solids take the kind flag first.
  EXPECT_EQ(g_calls[4].args, (std::vector<double>{0, 7, 8, 9, 3, 3, 2, 1, 0.25, 6, 0, 1, 2}));
  // The flag is 0 for kEntSldO and 1 for kEntSldG; both kinds share one converter.
  EXPECT_EQ(g_calls[5].args[0], 1);
  EXPECT_EQ(g_calls[5].args[1], 10);
  EXPECT_EQ(g_calls[6].args[0], 99);
}

// The switches of a conversion reach every converter through its layer
// record, whatever layer the entity lies on.
TEST(Make3DData, EveryConverterGetsTheOptionsInItsLayerRecord) {
  for (const bool metres : {false, true}) {
    SCOPED_TRACE(metres);
    Watched d;
    const gen::Attr a;
    const gen::Attr other{0, 7, 1, 1};
    gen::Line(d.jg, a, 0, 0, 10, 0);
    gen::Line(d.jg, other, 0, 5, 10, 5);
    gen::TextAt(d.jg, other, 9, 10, 5, u"300T");
    gen::Circle(d.jg, a, 1, 1, 5);
    gen::Circle(d.jg, a, 2, 2, 5);
    gen::TextAt(d.jg, a, 8, 2, 2, u"0,g");
    gen::Arc(d.jg, a, 3, 3, 5, 0, 90);
    gen::Arc(d.jg, other, 4, 4, 5, 0, 90, 0.1);
    gen::TextAt(d.jg, other, 8, 4, 4, u"1000,0");
    gen::Solid3(d.jg, a, 0, 0, 0, 1, 0, 0, 1);
    gen::Solid4(d.jg, other, 0, 0, 0, 1, 0, 1, 1, 0, 1);
    gen::SolidC(d.jg, kEntSldC, a, 0, 2, 2, 1, 0.5, 1.5, 3);
    gen::SolidC(d.jg, kEntSldE, other, 0, 2, 2, 1, 0.5, 1.5, 7);
    gen::SolidD(d.jg, kEntSldO, a, 0, 3, 3, 2, 0.25, 6, 1);
    gen::SolidD(d.jg, kEntSldG, other, 0, 3, 3, 2, 0.25, 6, 1);
    // The two switches get opposite values, so an exchange of one for the other would show.
    d.conv.Make3DData(1, {.metres = metres, .surfaces = !metres});
    // Twelve entities reach eleven converters, because the last two solids share solidOG.
    ASSERT_EQ(g_calls.size(), 12u);
    std::vector<std::string> names = Names();
    // The calls come layer by layer, so equal names need not be neighbours, and unique removes
    // neighbouring repeats only.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.size(), 11u);  // every converter of the set
    for (const Call& c : g_calls) {
      EXPECT_EQ(c.options.metres, metres) << c.conv;
      EXPECT_EQ(c.options.surfaces, !metres) << c.conv;
    }
  }
}

TEST(Make3DData, ColourNumbersOutsideTheTableAreBlack) {
  Drawing d;
  d.jg.RGB[356] = MakeRGB(1, 2, 3);
  // 356 is the last number that reads the table; 357, 0, -1 and 100000 lie outside and must not
  // index it.
  for (const int32_t col : {356, 357, 0, -1, 100000}) gen::Line(d.jg, {0, 0, col, 1}, 0, 0, 1, 1);
  d.conv.Make3DData(1, {.metres = false});
  ASSERT_EQ(d.model.lnN, 5);
  // The components 1, 2 and 3 add up to 6. The sum serves as a quick test, since black alone gives
  // 0.
  EXPECT_EQ(d.model.ln[0].r + d.model.ln[0].g + d.model.ln[0].b, 6);
  for (int32_t i = 1; i < 5; ++i) {
    EXPECT_EQ(d.model.ln[i].r + d.model.ln[i].g + d.model.ln[i].b, 0);
  }
}

TEST(Make3DData, UnitFactorBaseLevelAndDefaultCodes) {
  for (const bool metres : {false, true}) {
    SCOPED_TRACE(metres);
    Drawing d;
    d.jg.LGrpName[1] = u"#LV1.5";
    // Layer 2 of group 1 has the key 16 + 2 = 18. Its level 2 is added to the group's 1.5, which
    // gives the 3.5 expected below.
    d.jg.LayName[16 + 2] = u"#lv2,anything";
    d.jg.LayName[5] = u"#lh2400";
    gen::Line(d.jg, {1, 2, 1, 1}, 0, 0, 1, 0);
    gen::Line(d.jg, {0, 5, 1, 1}, 0, 0, 1, 0);
    gen::TextAt(d.jg, {0, 5, 1, 1}, 8, 1, 0, u"1000,1000");  // overrides the default
    d.conv.Make3DData(100, {.metres = metres});
    // The factor is 1 / 100 = 0.01 at this scale and 1000 times that with metres, so the 2400
    // becomes 24 or 24000.
    const double f = metres ? 10 : 0.01;
    // Layer key 5 converts before key 18.
    ExpectLines(d.model, {{0, 0, 2400 * f, 1, 0, 1000 * f},
                          {0, 0, 0, 1, 0, 1000 * f},
                          {0, 0, 0, 0, 0, 2400 * f},
                          {0, 0, 3.5 * f, 1, 0, 3.5 * f}});
  }
}

TEST(LayerCodes, LevelAndDefaultFromNames) {
  TJGdata jg;
  jg.LGrpName[1] = u"#LV1.5";
  jg.LayName[16 + 2] = u"#lv 2 ,anything";
  jg.LayName[16 + 3] = u"#lh0,2400D";
  jg.LayName[4] = u"#lv3";
  jg.LGrpName[2] = u"#lh100";
  jg.LayName[5] = u"#LH2400";
  jg.LayName[6] = u"lv#5";
  // Group and layer levels add up before scaling: (1.5 + 2) * 0.01 = 0.035. The spaces around the
  // 2 and the text after the comma do not matter.
  EXPECT_DOUBLE_EQ(LayerCodes(jg, 16 + 2, 0.01).base, 0.035);
  EXPECT_DOUBLE_EQ(LayerCodes(jg, 16 + 3, 0.01).base, 0.015);
  // The default is lowered here, and a single number gets ",0" as a number 8 text would: #LH2400
  // gives 2400,0 further down.
  EXPECT_EQ(LayerCodes(jg, 16 + 3, 1).deftext, u"0,2400d");
  EXPECT_DOUBLE_EQ(LayerCodes(jg, 4, 2).base, 6);
  EXPECT_TRUE(LayerCodes(jg, 4, 2).deftext.empty());
  // Group 2 is named #lh100, but a default is taken from layer names only, so its layer 0 has
  // none.
  EXPECT_TRUE(LayerCodes(jg, 32, 1).deftext.empty());
  EXPECT_EQ(LayerCodes(jg, 32, 1).base, 0);
  EXPECT_EQ(LayerCodes(jg, 5, 1).deftext, u"2400,0");
  // The name must hold #lv in that order; lv#5 sets no level.
  EXPECT_EQ(LayerCodes(jg, 6, 1).base, 0);
}

TEST(Make3DData, ZeroScaleEmptiesTheModelAndKeepsTheExtent) {
  Drawing d;
  gen::Line(d.jg, {}, 2, 3, 6, 11);
  d.conv.Make3DData(1, {.metres = false});
  ASSERT_EQ(d.model.lnN, 1);
  // The centre is (2 + 6) / 2 and (3 + 11) / 2. vmax is half the longer side: the height of 8
  // gives 4, the width of 4 would give 2.
  EXPECT_DOUBLE_EQ(d.conv.xcen, 4);
  EXPECT_DOUBLE_EQ(d.conv.ycen, 7);
  EXPECT_DOUBLE_EQ(d.conv.vmax, 4);
  gen::Line(d.jg, {}, 100, 100, 200, 200);
  // Tiny, negative and NaN scales are handled like zero: the model is emptied, and the line added
  // above does not widen the extent, so xmax stays 6.
  for (const double scl : {0.0, 1e-11, -5.0, std::nan("")}) {
    d.conv.Make3DData(scl, {.metres = false});
    EXPECT_EQ(d.model.lnN, 0);
    EXPECT_EQ(d.model.enN, 0);
    EXPECT_DOUBLE_EQ(d.conv.xmax, 6);
    EXPECT_DOUBLE_EQ(d.conv.vmax, 4);
  }
}

// Over the budget the conversion stops after the entity that crossed it:
// no later entity is looked at, and the model keeps what fitted.
TEST(Make3DData, StopsAtTheItemBudget) {
  Drawing d;
  for (int i = 0; i < 100; ++i) gen::Line(d.jg, {}, i, 0, i, 10);
  int32_t lookups = 0;
  d.conv.OnCodeTextLookup = [&](int32_t, double, double, int32_t) { ++lookups; };
  d.conv.Make3DData(1, {.metres = false});
  ASSERT_FALSE(d.model.overBudget);
  // Measured rather than fixed, so the limits below hold however many items one line produces.
  const int32_t perLine = d.model.enN / 100;
  ASSERT_GT(perLine, 0);
  // Two lookups per line, one for each end.
  EXPECT_EQ(lookups, 200);

  d.model.enLimit = 10 * perLine;
  lookups = 0;
  d.conv.Make3DData(1, {.metres = false});
  EXPECT_TRUE(d.model.overBudget);
  // Items over the limit are not stored, so the count stops exactly at it.
  EXPECT_EQ(d.model.enN, d.model.enLimit);
  EXPECT_EQ(lookups, 2 * 11);  // ten lines fitted, the eleventh crossed

  d.model.enLimit = 100 * perLine;  // exactly full is not over
  d.conv.Make3DData(1, {.metres = false});
  // The flag was set by the previous run, so each run has to reset it.
  EXPECT_FALSE(d.model.overBudget);
  EXPECT_EQ(d.model.enN, 100 * perLine);
}

TEST(Make3DData, ReportsProgressInOrderToTheEnd) {
  Drawing d;
  for (int i = 0; i < 300; ++i) gen::Line(d.jg, {0, 1}, i, 0, i, 10);
  for (int i = 0; i < 20; ++i) gen::Line(d.jg, {2, 3}, i, 0, i, 10);
  // A text is not converted, but it counts in the totals: 300 + 20 + 1 entities on three layers.
  gen::TextAt(d.jg, {0, 5}, 1, 0, 0, u"not an entity the converter takes");
  std::vector<TConvertProgress> seen;
  d.conv.OnProgress = [&](const TConvertProgress& p) { seen.push_back(p); };
  d.conv.Make3DData(1, {.metres = false});
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front().layersDone, 0);
  EXPECT_EQ(seen.front().entitiesDone, 0);
  for (const TConvertProgress& p : seen) {
    EXPECT_EQ(p.layers, 3);
    EXPECT_EQ(p.entities, 321);
  }
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i].layersDone, seen[i - 1].layersDone);
    EXPECT_GE(seen[i].entitiesDone, seen[i - 1].entitiesDone);
  }
  EXPECT_EQ(seen.back().layersDone, 3);
  EXPECT_EQ(seen.back().entitiesDone, 321);

  // A conversion stopped by the budget does not claim to have finished.
  seen.clear();
  // The limit is met within the 300 lines of the first layer, so no layer may be reported as done.
  d.model.enLimit = 5;
  d.conv.Make3DData(1, {.metres = false});
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().layersDone, 0);
}

// The first run leaves its model and its rewritten code texts behind. The second must clear the
// one and read the other to the same result, to the last bit, as the tolerance is 0.
TEST(Make3DData, RerunGivesTheSameModel) {
  Drawing d;
  gen::GenerateDrawing(d.jg, 400, 3);
  d.conv.Make3DData(50, {.metres = false});
  const std::vector<Seg> first = Lines(d.model);
  const int32_t faces = d.model.f3N + d.model.f4N;
  d.conv.Make3DData(50, {.metres = false});
  ExpectLines(d.model, first, 0);
  EXPECT_EQ(d.model.f3N + d.model.f4N, faces);
  EXPECT_GT(d.model.lnN, 100);
}

TEST(Make3DData, IndexedLookupsMatchTheScanningLookup) {
  // The run finds code texts through the cell index; a standalone
  // FindCodeText scans. Both must hand the converters the same code lists.
  Watched d;
  gen::GenerateDrawing(d.jg, 2000, 11);
  d.conv.Make3DData(1, {.metres = false});
  const std::vector<Call> calls = g_calls;
  Drawing ref;
  // The same size and seed give the same drawing. The run has already rewritten texts in the first
  // one, so the scan works on a fresh copy.
  gen::GenerateDrawing(ref.jg, 2000, 11);
  // Calls come layer by layer in data-set order: pair them with the lines.
  std::vector<const Call*> line_calls;
  // The pointers stay valid because calls is const and does not grow.
  for (const Call& c : calls) {
    if (c.conv == "line" || c.conv == "member") line_calls.push_back(&c);
  }
  LayerIndex layers;
  layers.Build(ref.jg);
  size_t next = 0;
  int32_t checked = 0;
  // The driver takes the keys in this ascending order too; the pairing of lines with calls depends
  // on it.
  for (int32_t k = 0; k < 256; ++k) {
    for (const int32_t pos : layers.Layer(k)) {
      const TJwwEntNo& e = ref.jg.EntNo[pos];
      // Auxiliary lines produce no call, so counting one here would shift all later pairs.
      if (e.yn != kEntLine || ref.jg.EntLine[e.no].att.Ltp == kAuxLineType) continue;
      ASSERT_LT(next, line_calls.size());
      const Call& c = *line_calls[next++];
      const TJwwEntLine& l = ref.jg.EntLine[e.no];
      // Positions 3 and 6 are x1 and y2 of the recorded call; a mismatch stops the test before
      // codes of different lines are compared.
      ASSERT_EQ(c.args[3], l.x1);
      ASSERT_EQ(c.args[6], l.y2);
      const double ends[2][2] = {{l.x1, l.y1}, {l.x2, l.y2}};
      for (int end = 0; end < 2; ++end) {
        const CodeList want(ref.conv.FindCodeText(k, ends[end][0], ends[end][1]));
        if (want.count == 0) continue;  // the layer default stands in
        EXPECT_EQ(c.codes[end], Valid(want));
        ++checked;
      }
    }
  }
  EXPECT_EQ(next, line_calls.size());
  // Guards against a drawing in which hardly any line end has a code text, where the loop would
  // prove little.
  EXPECT_GT(checked, 500);
}

// The auxiliary line, the text and the point lie far outside and must not count. The circle gives
// -2 to 2 and the arc reaches x = 11, so xcen is 4.5 and vmax half of 13.
TEST(CalcBounds, ConvertibleEntitiesOnly) {
  Drawing d;
  gen::Line(d.jg, {0, 0, 5, 9}, -50, -50, 50, 50);  // auxiliary
  gen::Circle(d.jg, {}, 0, 0, 2);
  gen::Arc(d.jg, {}, 10, 0, 1, 0, 90);  // samples at 0, 90, 22.5, 45, 67.5 degrees
  gen::TextAt(d.jg, {}, 8, 100, 100, u"1");
  gen::Point(d.jg, {}, -100, -100);
  d.conv.CalcBounds();
  EXPECT_DOUBLE_EQ(d.conv.xmin, -2);
  EXPECT_DOUBLE_EQ(d.conv.ymin, -2);
  EXPECT_DOUBLE_EQ(d.conv.xmax, 11);
  EXPECT_DOUBLE_EQ(d.conv.ymax, 2);
  EXPECT_DOUBLE_EQ(d.conv.xcen, 4.5);
  EXPECT_DOUBLE_EQ(d.conv.vmax, 6.5);

  // A solid of any line type counts; a non-finite corner does not.
  gen::Solid3(d.jg, {0, 0, 1, 9}, 0, 0, 0, 0, 30, std::nan(""), 1);
  d.conv.CalcBounds();
  EXPECT_DOUBLE_EQ(d.conv.ymax, 30);
  EXPECT_DOUBLE_EQ(d.conv.xmin, -2);
}

// ---- the reference scan of a layer ----

TElevation ScanLayer0(const TJGdata& jg) {
  // Passes the indices of all entities in data-set order, whatever their layer; the order matters
  // because later references replace earlier ones.
  std::vector<int32_t> layer;
  for (int32_t i = 0; i < jg.EntN; ++i) layer.push_back(i);
  return ScanElevation(jg, layer);
}

void ExpectContext(const TElevation& c, bool elev, std::vector<double> want) {
  EXPECT_EQ(c.elev, elev);
  const std::vector<double> got = {c.px1, c.py1, c.px2, c.py2, c.ox,
                                   c.oy,  c.sx1, c.sy1, c.sx2, c.sy2};
  // Compares as many values as want holds, so a test may give just the leading ones, such as the
  // four of the placement line.
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "item " << i;
}

// Auxiliary lines of colour 5 mark the placement line of an elevation, those of colour 6 its slope
// line.
const gen::Attr kAux5{0, 0, 5, 9}, kAux6{0, 0, 6, 9};

TEST(ScanElevation, PlanLayer) {
  TJGdata jg;
  gen::Line(jg, {}, 5, 5, 9, 9);
  gen::Point(jg, {0, 0, 6, 1}, 3, 4);  // an origin without a colour-5 line
  // Without a colour-5 line the layer is a plan. The slope line still gets a default: from the
  // origin (3, 4) straight up by 100.
  ExpectContext(ScanLayer0(jg), false, {0, 0, 0, 0, 3, 4, 3, 4, 3, 104});
}

TEST(ScanElevation, LatestReferencesWin) {
  TJGdata jg;
  gen::Point(jg, {0, 0, 6, 1}, 1, 1);
  gen::Line(jg, kAux5, 0, 0, 1, 0);
  gen::Mark(jg, {0, 0, 6, 1}, 2, 3);
  gen::Line(jg, kAux5, 0, 0, 0, 7);
  gen::Point(jg, {0, 0, 5, 1}, 20, 20);
  gen::Point(jg, {0, 0, 5, 1}, 10, 10);
  // (0, 7) is the end nearer the colour-5 point.
  ExpectContext(ScanLayer0(jg), true, {10, 10, 10, 3, 2, 3, 2, 3, 2, 103});
}

TEST(ScanElevation, PlacementFromTheNearEnd) {
  TJGdata jg;
  gen::Line(jg, kAux5, 10, 0, 0, 0);  // no colour-5 point: the lower-left of the line
  gen::Line(jg, {}, 4, 8, 6, 2);      // lowest corner (4, 2)
  gen::Circle(jg, {}, 3, 9, 1);       // lowest corner (3, 2)
  gen::Circle(jg, kAux6, -5, -5, 1);  // auxiliary circles do not count
  // With no colour-6 point the origin takes the smallest x and y separately: 3 from the circle and
  // 2 from the line. The circle counts by its centre, since its edge would give 2 for x.
  ExpectContext(ScanLayer0(jg), true, {0, 0, 10, 0, 3, 2, 3, 2, 3, 102});

  TJGdata far;
  gen::Line(far, kAux5, 10, 0, 20, 10);
  gen::Point(far, {0, 0, 5, 1}, 100, 0);  // nearer the second end
  // The near end is (20, 10), so the direction to (10, 0) is (-10, -10), and (100, 0) leads to
  // (90, -10).
  ExpectContext(ScanLayer0(far), true, {100, 0, 90, -10});
}

TEST(ScanElevation, HalfPaperWithoutAnyOtherEntity) {
  TJGdata jg;
  jg.ZumenXsize = 420;
  jg.ZumenYsize = 297;
  gen::Line(jg, kAux5, 0, 0, 5, 0);
  gen::Line(jg, kAux6, 0, 0, 5, 0);  // horizontal: upright slope line
  // Both lines are auxiliary and give no corner, so the origin falls back to the middle of the
  // paper, 420 / 2 and 297 / 2.
  ExpectContext(ScanLayer0(jg), true, {0, 0, 5, 0, 210, 148.5, 210, 148.5, 210, 248.5});
}

TEST(ScanElevation, SlopeLineDirectionIsFolded) {
  TJGdata jg;
  gen::Line(jg, kAux5, 0, 0, 5, 0);
  gen::Point(jg, {0, 0, 6, 1}, 2, 1);
  gen::Line(jg, kAux6, 0, 0, -10, -10);
  // The line runs down to the left, but its direction is turned to point up to the right. The
  // slope line has length 100, so at 45 degrees each component is 100 * sqrt(0.5), about 70.7. It
  // starts at the origin's x and at the -10 of the line's far end.
  const double s = 100 * std::sqrt(0.5);
  ExpectContext(ScanLayer0(jg), true, {0, 0, 5, 0, 2, 1, 2, -10, 2 + s, -10 + s});

  // A colour-5 line of zero length still gives a placement direction.
  TJGdata dot;
  gen::Line(dot, kAux5, 1, 1, 1, 1);
  ExpectContext(ScanLayer0(dot), true, {1, 1, 1 + 1e-10, 1});
}

}  // namespace
}  // namespace vilk::test
