// Frames of the 3D view drawn off-screen through OSMesa (software GL): a
// whole frame against a click on a layer's box (its bit flipped, the frame
// drawn again from the same arrays, as the window does), the arrays' build
// that a conversion costs, and a turning view (the camera changes every
// frame) three ways side by side (BM_Turn): the frame drawn twice from
// client arrays, as the windows did while the lights followed the previous
// frame's camera, against one draw by a context's renderer from client
// arrays and from a buffer object. Each frame ends with glFinish, so the
// time is that of the whole picture, not of queuing the calls.
// bench/compare_view.sh prints BM_Turn's ratios for two towns.
//
// The drawing is the generated one, or the exchange file named by
// VILK_VIEW_DRAWING, e.g. the town of 10 000 buildings on four layers:
//   awk -v n=10000 -v layers=1 -f tests/support/drawing.awk | iconv -f UTF-8 -t CP932 > /tmp/town.txt
//   VILK_VIEW_DRAWING=/tmp/town.txt build/bench/view_bench
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "convert/Make3DData.h"
#include "support/GenerateDrawing.h"
#include "support/OsMesaContext.h"
#include "view/ContextRenderer.h"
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

// One turning frame each way per iteration, interleaved so that a
// neighbour's load weighs on the three alike; the counters are frames per
// second of each way and their ratios.
void BM_Turn(benchmark::State& state) {
  Scene& s = Large();
  if (!s.gl.ok()) {
    state.SkipWithError("no OSMesa context");
    return;
  }
  vilk::TContextRenderer clientArrays;
  vilk::TContextRenderer bufferObject(vilk::test::OsMesaProcLookup);
  vilk::TViewInput in = s.input;
  using Clock = std::chrono::steady_clock;
  Clock::duration twoDraws{}, client{}, buffer{};
  const auto timed = [&](Clock::duration& total, const auto& frame) {
    ++in.camera.trackBar3;  // a turn of one degree per frame
    if (in.camera.trackBar3 > 360) in.camera.trackBar3 = -360;
    const auto t0 = Clock::now();
    frame();
    glFinish();
    total += Clock::now() - t0;
  };
  for (auto _ : state) {
    timed(twoDraws, [&] {
      vilk::RenderScene(in, &s.arrays);
      vilk::RenderScene(in, &s.arrays);
    });
    timed(client, [&] { clientArrays.Draw(in, &s.arrays); });
    timed(buffer, [&] { bufferObject.Draw(in, &s.arrays); });
  }
  const auto fps = [&](Clock::duration d) {
    return static_cast<double>(state.iterations()) / std::chrono::duration<double>(d).count();
  };
  state.counters["fps_two_draws"] = fps(twoDraws);
  state.counters["fps_client"] = fps(client);
  state.counters["fps_buffer"] = bufferObject.UsesBufferObjects() ? fps(buffer) : 0;
  // The new frame (a buffer object where offered) against the old one.
  state.counters["new_vs_two_draws"] = fps(bufferObject.UsesBufferObjects() ? buffer : client) / fps(twoDraws);
  state.counters["buffer_vs_client"] = bufferObject.UsesBufferObjects() ? fps(buffer) / fps(client) : 0;
  state.counters["items"] = static_cast<double>(s.model.enN);
  state.counters["vertices"] = static_cast<double>(s.arrays.VertexCount());
  state.counters["held_vertices"] = static_cast<double>(bufferObject.HeldVertices());
}

BENCHMARK(BM_FrameWhole)->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickLayer)->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Turn)->UseRealTime()->MinTime(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
