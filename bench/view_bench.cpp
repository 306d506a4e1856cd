// Frames of the 3D view drawn off-screen through OSMesa (software GL): a
// whole frame against a click on a layer's box (its bit flipped, the frame
// drawn again from the same arrays, as the window does), and the arrays'
// build that a conversion costs. Each frame ends with glFinish, so the time
// is that of the whole picture, not of queuing the calls.
//
// The drawing is the generated one, or the exchange file named by
// VILK_VIEW_DRAWING, e.g. the town of 10 000 buildings on four layers:
//   awk -v n=10000 -v layers=1 -f tests/support/drawing.awk | iconv -f UTF-8 -t CP932 > /tmp/town.txt
//   VILK_VIEW_DRAWING=/tmp/town.txt build/bench/view_bench
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "convert/Make3DData.h"
#include "support/GenerateDrawing.h"
#include "support/OsMesaContext.h"
#include "view/ModelArrays.h"
#include "view/Renderer.h"

namespace {

constexpr int32_t kEntities = 100000;

struct Scene {
  vilk::TJGdata jg;
  vilk::T3DEntData model;
  vilk::TViewInput input;
  vilk::TModelArrays arrays;
  vilk::test::OsMesaContext gl{800, 600};
};

Scene& Large() {
  static std::unique_ptr<Scene> s;
  if (!s) {
    s = std::make_unique<Scene>();
    const char* file = std::getenv("VILK_VIEW_DRAWING");
    if (file != nullptr) {
      s->jg.OpenTempFile(file);
    } else {
      vilk::gen::GenerateDrawing(s->jg, kEntities, 42);
    }
    vilk::TConverter conv(s->jg, s->model);
    conv.Make3DData(file != nullptr ? s->jg.DrawingScale() : 100, {.metres = false});
    s->input = {{conv.xcen, conv.ycen, conv.vmax}, {}, 800, 600, {}};
    s->arrays = vilk::BuildModelArrays(s->model, s->input.map);
  }
  return *s;
}

// flipLayer < 0: every frame the whole model; otherwise each frame answers
// a click on that layer's box (hidden and shown in turn).
void Frames(benchmark::State& state, int flipLayer) {
  Scene& s = Large();
  if (!s.gl.ok()) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  vilk::TViewInput in = s.input;
  for (auto _ : state) {
    if (flipLayer >= 0) in.hidden.flip(static_cast<size_t>(flipLayer));
    vilk::RenderScene(in, &s.arrays);
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["items"] = static_cast<double>(s.model.enN);
  state.counters["runs"] = static_cast<double>(s.arrays.runs.size());
}

void BM_FrameWhole(benchmark::State& state) { Frames(state, -1); }
// Layer key 0: the town's walls (layer group 0, layer 0), five buildings in eight.
void BM_ClickLayer(benchmark::State& state) { Frames(state, 0); }

// Building the arrays happens once per conversion (start-up, unit change).
void BM_BuildArrays(benchmark::State& state) {
  Scene& s = Large();
  for (auto _ : state) {
    auto a = vilk::BuildModelArrays(s.model, s.input.map);
    benchmark::DoNotOptimize(a.positions.data());
  }
}

BENCHMARK(BM_FrameWhole)->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickLayer)->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildArrays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
