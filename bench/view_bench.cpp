// Frames per second of the 3D view on the large generated drawing, drawn
// off-screen through OSMesa: the vertex-array path the window uses against
// item-by-item immediate mode. Each frame ends with glFinish, so the time
// is that of the whole picture, not of queuing the calls.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "GenerateDrawing.h"
#include "OsMesaContext.h"
#include "convert/Make3DData.h"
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
    vilk::gen::GenerateDrawing(s->jg, kEntities, 42);
    vilk::TConverter conv(s->jg, s->model);
    conv.Make3DData(100, {.metres = false});
    s->input = {&s->model, {conv.xcen, conv.ycen, conv.vmax}, {}, 800, 600};
    s->arrays = vilk::BuildModelArrays(s->model, s->input.map);
  }
  return *s;
}

void Frames(benchmark::State& state, bool useArrays) {
  Scene& s = Large();
  if (!s.gl.ok()) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  for (auto _ : state) {
    vilk::RenderScene(s.input, useArrays ? &s.arrays : nullptr);
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  state.counters["items"] = static_cast<double>(s.model.enN);
}

void BM_FrameArrays(benchmark::State& state) { Frames(state, true); }
void BM_FrameImmediate(benchmark::State& state) { Frames(state, false); }

// Building the arrays happens once per conversion (start-up, unit change).
void BM_BuildArrays(benchmark::State& state) {
  Scene& s = Large();
  for (auto _ : state) {
    auto a = vilk::BuildModelArrays(s.model, s.input.map);
    benchmark::DoNotOptimize(a.positions.data());
  }
}

BENCHMARK(BM_FrameArrays)->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameImmediate)->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildArrays)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
