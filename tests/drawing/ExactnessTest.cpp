// The drawing of the example house judged by the independent check
// (tests/support/DrawingExactness.h): points of the drawing lie on what is
// visible, and what is visible is drawn.
#include <gtest/gtest.h>

#include "convert/Make3DData.h"
#include "drawing/Drawing.h"
#include "exchange/JwwGaibu.h"
#include "support/DrawingExactness.h"
#include "support/TestSupport.h"

namespace vilk {
namespace {

TEST(DrawingExactness, ExampleHouseInEveryParallelView) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(test::SourcePath("examples/house/JWC_TEMP.TXT")));
  T3DEntData model;
  TConverter conv(jg, model);
  conv.Make3DData(jg.DrawingScale(), {.metres = false, .surfaces = true});
  for (const DrawingViewKind kind : {DrawingViewKind::Plan, DrawingViewKind::South, DrawingViewKind::North,
                                     DrawingViewKind::East, DrawingViewKind::West, DrawingViewKind::Isometric}) {
    const DrawingView view = NamedDrawingView(kind);
    const Drawing d = BuildDrawing(model, 100, {.view = view});
    const test::ExactnessFigures f = test::CheckDrawingExactness(model, view, 100, d.segments);
    EXPECT_GT(f.drawn, 1000u) << ViewName(kind);
    EXPECT_GE(f.Precision(), 99.5) << ViewName(kind) << ": " << f.drawnVisible << " of " << f.drawn;
    EXPECT_GE(f.Recall(), 99.5) << ViewName(kind) << ": " << f.visibleDrawn << " of " << f.visible;
  }
}

}  // namespace
}  // namespace vilk
