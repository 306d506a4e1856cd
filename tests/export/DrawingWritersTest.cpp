// The 2D writers of a drawing: the exchange file read back by our own
// reader, the sheet a PDF chooses, the numbers an SVG carries. The other
// readers (xmllint, rsvg-convert, pdftoppm, ezdxf) read them in
// check_drawing_consumers.sh.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "exchange/JwwGaibu.h"
#include "export/DrawingWriters.h"

namespace vilk {
namespace {

std::string Written(DrawingWriter write, const Drawing& d) {
  std::string bytes;
  EXPECT_TRUE(write(d, [&bytes](std::string_view b) {
    bytes += b;
    return true;
  }));
  return bytes;
}

// A drawing by hand: two layers, one colour the table holds (red, number
// 102 here) and one it does not.
Drawing TwoLayers(DrawingViewKind view) {
  Drawing d;
  d.scale = 50;
  d.view = view;
  d.segments = {{0, 0, 1000, 0, 255, 0x12}, {0, 0, 0, 2500, 255, 0x12}, {200, 100, 800, 100, 0x336699, 0x3F}};
  d.layers = {{0x12, "A-wall", 0, 2}, {0x3F, "B-\"x\"", 2, 1}};
  d.xmin = 0, d.xmax = 1000, d.ymin = 0, d.ymax = 2500;
  d.plan = {100, 200, 300, 260};
  d.colourTable.assign(357, 0);
  d.colourTable[102] = 255;
  d.utf8 = true;
  return d;
}

TEST(ExchangeDrawing, ReadsBackAsTheSameLinesBesideThePlan) {
  // Plan 200 x 60 units: a gap of 20 to the drawing of 20 x 50 units.
  struct Case {
    DrawingViewKind view;
    double x0, y0;  // where the drawing's box lands
  } cases[] = {
      {DrawingViewKind::South, 0, 200 - 20 - 50},
      {DrawingViewKind::North, 200 - 10, 260 + 20},
      {DrawingViewKind::East, 300 + 20, 230 - 25},
      {DrawingViewKind::Isometric, 300 + 20, 230 - 25},
      {DrawingViewKind::West, 100 - 20 - 20, 230 - 25},
      {DrawingViewKind::Plan, 0, 0},
  };
  for (const Case& c : cases) {
    const Drawing d = TwoLayers(c.view);
    const std::string bytes = Written(WriteExchangeDrawing, d);
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u);
    TJGdata jg;
    jg.ReadTempBytes(bytes);
    ASSERT_EQ(jg.EntLineN, 3) << ViewName(c.view);
    for (int i = 0; i < 3; ++i) {
      const DrawnSegment& s = d.segments[static_cast<size_t>(i)];
      const TJwwEntLine& l = jg.EntLine[static_cast<size_t>(i)];
      EXPECT_NEAR(l.x1, s.x1 / 50 + c.x0, 1e-9) << ViewName(c.view);
      EXPECT_NEAR(l.y1, s.y1 / 50 + c.y0, 1e-9) << ViewName(c.view);
      EXPECT_NEAR(l.x2, s.x2 / 50 + c.x0, 1e-9);
      EXPECT_NEAR(l.y2, s.y2 / 50 + c.y0, 1e-9);
      EXPECT_EQ(l.att.LGrp * 16 + l.att.Lay, s.layer);
      // The table's number where it holds the colour, else an own colour.
      EXPECT_EQ(l.att.Col, i < 2 ? 102 : 10);
    }
  }
}

TEST(PdfDrawing, SmallestSheetAtTheScaleElseA0Scaled) {
  struct Case {
    double width, height, scale;  // the drawing, millimetres at full size
    const char* media;
    const char* caption;
  } cases[] = {
      {5000, 10000, 50, "0 0 595.276 841.89", "south  1:50)"},       // 100 x 200 on A4
      {10000, 5000, 50, "0 0 841.89 595.276", "south  1:50)"},       // A4 across
      {30000, 5000, 100, "0 0 1190.551 841.89", "south  1:100)"},    // 300 wide: A3
      {200000, 10000, 100, "0 0 3370.394 2383.937", "south  1:171.1)"},  // A0, scaled down
  };
  for (const Case& c : cases) {
    Drawing d;
    d.scale = c.scale;
    d.segments = {{0, 0, c.width, c.height, 0, 0}};
    d.layers = {{0, "0-0", 0, 1}};
    d.xmin = 0, d.xmax = c.width, d.ymin = 0, d.ymax = c.height;
    const std::string pdf = Written(WritePdfDrawing, d);
    EXPECT_NE(pdf.find("/MediaBox [" + std::string(c.media) + "]"), std::string::npos) << pdf.substr(0, 300);
    EXPECT_NE(pdf.find(c.caption), std::string::npos) << pdf.substr(pdf.find("BT"), 80);
    // The cross-reference table points at each object.
    const size_t xref = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
    EXPECT_EQ(pdf.compare(xref, 4, "xref"), 0);
    for (int obj = 1; obj <= 5; ++obj) {
      const size_t at = std::stoul(pdf.substr(xref + 9 + 20 * static_cast<size_t>(obj), 10));
      EXPECT_EQ(pdf.compare(at, 7, std::to_string(obj) + " 0 obj"), 0) << obj;
    }
  }
}

// A title beyond ASCII is written in the Japanese font as UTF-16.
TEST(PdfDrawing, JapaneseTitleInTheStandardJapaneseFont) {
  Drawing d = TwoLayers(DrawingViewKind::South);
  d.title = "\xE5\x9B\xB3.jww";  // 図.jww
  const std::string pdf = Written(WritePdfDrawing, d);
  EXPECT_NE(pdf.find("/F2 9.921 Tf"), std::string::npos);
  EXPECT_NE(pdf.find("<56F3002E006A00770077002000200073006F007500740068002000200031003A00350030>"), std::string::npos);
  EXPECT_NE(pdf.find("/Encoding /UniJIS-UTF16-H"), std::string::npos);
}

TEST(SvgDrawing, FullSizeMillimetresWithPaperSizeAndLayers) {
  const std::string svg = Written(WriteSvgDrawing, TwoLayers(DrawingViewKind::South));
  // Box 1000 x 2500 grown by 500 (10 mm of paper at 1:50) on each side.
  EXPECT_NE(svg.find("width=\"40mm\" height=\"70mm\" viewBox=\"-500 -3000 2000 3500\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<g inkscape:groupmode=\"layer\" inkscape:label=\"A-wall\""), std::string::npos);
  EXPECT_NE(svg.find("inkscape:label=\"B-&quot;x&quot;\""), std::string::npos);
  EXPECT_NE(svg.find("<path stroke=\"#ff0000\" d=\"M0 0L1000 0M0 0L0 -2500\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<path stroke=\"#996633\" d=\"M200 -100L800 -100\"/>"), std::string::npos);
  EXPECT_EQ(svg.find("transform"), std::string::npos);
}

}  // namespace
}  // namespace vilk
