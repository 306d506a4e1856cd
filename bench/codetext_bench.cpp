// Code-text lookups where texts crowd around the points looked up: 160 000
// height texts packed into a patch of 0.6 by 0.6 drawing units, none within
// the tolerance of the 40 000 line ends among them, against a town whose
// exchange file has the same size. Reading and converting each from its
// bytes; prints the ratio of the two times (target: at most 3).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"
#include "model/T3DEntData.h"

namespace {

std::string Header() {
  std::string s = "hs";
  for (int i = 0; i < 16; ++i) s += " 100";
  return s + "\r\nlg0\r\nly0\r\nlc1\r\n";
}

// Line ends on a lattice of 0.0015, texts halfway between: 0.00075 from the
// nearest end, far beyond the tolerance of 0.0001.
std::string Crowded() {
  std::string s = Header();
  char buf[96];
  constexpr int kSide = 400;
  constexpr double kStep = 0.0015;
  for (int i = 0; i < 40000; ++i) {
    const int a = i % kSide, b = i / kSide;
    std::snprintf(buf, sizeof buf, "%.4f %.4f %.4f %.4f\r\n", a * kStep, b * kStep,
                  ((a + 1) % kSide) * kStep, b * kStep);
    s += buf;
  }
  for (int i = 0; i < kSide * kSide; ++i) {
    std::snprintf(buf, sizeof buf, "cz %.5f %.5f 1 0 2400\r\n", (i % kSide + 0.5) * kStep,
                  (i / kSide + 0.5) * kStep);
    s += buf;
  }
  return s;
}

// Walls with a height at each end, as many as fill `bytes`.
std::string Town(size_t bytes) {
  std::string s = Header();
  char buf[160];
  for (int i = 0; s.size() < bytes; ++i) {
    const int x = (i % 300) * 3000, y = (i / 300) * 3000;
    std::snprintf(buf, sizeof buf, "%d %d %d %d\r\ncz %d %d 1 0 2400\r\ncz %d %d 1 0 2700\r\n", x,
                  y, x + 2000, y + 500, x, y, x + 2000, y + 500);
    s += buf;
  }
  return s;
}

const std::string& Drawing(int which) {
  static const std::string crowded = Crowded();
  static const std::string town = Town(crowded.size());
  return which == 0 ? crowded : town;
}

double gSeconds[2] = {0, 0};

void BM_ReadAndConvert(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const std::string& bytes = Drawing(which);
  vilk::T3DEntData model;
  for (auto _ : state) {
    vilk::TJGdata jg;
    jg.ReadTempBytes(bytes);
    vilk::TConverter conv(jg, model);
    conv.Make3DData(100, {.metres = false});
    benchmark::DoNotOptimize(model.enN);
  }
  state.SetLabel(which == 0 ? "crowded texts" : "town");
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["items"] = static_cast<double>(model.enN);
}
BENCHMARK(BM_ReadAndConvert)->Arg(0)->Arg(1)->MinTime(1)->Unit(benchmark::kMillisecond);

class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      gSeconds[r.run_name.args.back() == '0' ? 0 : 1] = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (gSeconds[0] > 0 && gSeconds[1] > 0) {
    std::printf("crowded texts / town of the same file size: %.2f (target: at most 3)\n",
                gSeconds[0] / gSeconds[1]);
  }
  return 0;
}
