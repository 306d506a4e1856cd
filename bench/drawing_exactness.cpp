// The exactness figures of drawings, by the check that shares nothing
// with the hidden-line pass (tests/support/DrawingExactness.h):
//   drawing_exactness [--unit m|mm] FILE... 
// converts each exchange file with surfaces and prints, per parallel view,
// the share of points on the drawing's segments that lie on a visible
// model line or face edge, and the share of clearly visible points of the
// model's lines that the drawing draws.
#include <cstdio>
#include <cstring>
#include <string>

#include "convert/Make3DData.h"
#include "drawing/Drawing.h"
#include "exchange/JwwGaibu.h"
#include "support/DrawingExactness.h"

int main(int argc, char** argv) {
  using namespace vilk;
  bool metres = false;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--unit") == 0) {
    metres = std::strcmp(argv[2], "m") == 0;
    first = 3;
  }
  size_t drawn = 0, drawnVisible = 0, visible = 0, visibleDrawn = 0;
  for (int i = first; i < argc; ++i) {
    TJGdata jg;
    if (!jg.OpenTempFile(argv[i])) {
      std::fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    T3DEntData model;
    TConverter conv(jg, model);
    const double scl = jg.DrawingScale();
    conv.Make3DData(scl, {.metres = metres, .surfaces = true});
    for (const DrawingViewKind kind : {DrawingViewKind::Plan, DrawingViewKind::South, DrawingViewKind::North,
                                       DrawingViewKind::East, DrawingViewKind::West, DrawingViewKind::Isometric}) {
      const DrawingView view = NamedDrawingView(kind);
      const Drawing d = BuildDrawing(model, scl, {.view = view});
      const test::ExactnessFigures f = test::CheckDrawingExactness(model, view, scl, d.segments);
      std::printf("%-40s %-6s segments %7zu  on visible %7zu/%7zu %8.3f %%  drawn %7zu/%7zu %8.3f %%\n",
                  argv[i], ViewName(kind), d.segments.size(), f.drawnVisible, f.drawn, f.Precision(),
                  f.visibleDrawn, f.visible, f.Recall());
      drawn += f.drawn, drawnVisible += f.drawnVisible, visible += f.visible, visibleDrawn += f.visibleDrawn;
    }
  }
  std::printf("all: on visible %.3f %%, drawn %.3f %%\n", 100.0 * static_cast<double>(drawnVisible) / static_cast<double>(drawn),
              100.0 * static_cast<double>(visibleDrawn) / static_cast<double>(visible));
}
