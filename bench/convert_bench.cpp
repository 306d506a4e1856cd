// Conversion speed on generated drawings of N and 10*N entities; prints the
// ratio of the two times, which stays near 10 when the conversion is linear.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "convert/Make3DData.h"
#include "model/T3DEntData.h"
#include "support/GenerateDrawing.h"

namespace {

constexpr int64_t kSmall = 20000;

struct Prepared {
  vilk::TJGdata jg;
  vilk::T3DEntData model;
};

Prepared& DrawingOf(int64_t n) {
  static std::map<int64_t, std::unique_ptr<Prepared>> cache;
  auto& p = cache[n];
  if (!p) {
    p = std::make_unique<Prepared>();
    vilk::gen::GenerateDrawing(p->jg, static_cast<int32_t>(n), 42);
  }
  return *p;
}

void Run(benchmark::State& state, vilk::TConverter& conv, const Prepared& p) {
  // One run first, as the window does at start: the model's arrays reach
  // their size once, and the timed runs are the unit-button re-runs.
  conv.Make3DData(100, {.metres = false});
  for (auto _ : state) {
    conv.Make3DData(100, {.metres = false});
    benchmark::DoNotOptimize(p.model.enN);
  }
  state.counters["entities"] = static_cast<double>(p.jg.EntN);
  state.counters["items"] = static_cast<double>(p.model.enN);
  state.SetItemsProcessed(state.iterations() * p.jg.EntN);
}

void BM_Make3DData(benchmark::State& state) {
  Prepared& p = DrawingOf(state.range(0));
  vilk::TConverter conv(p.jg, p.model);
  Run(state, conv, p);
}
BENCHMARK(BM_Make3DData)->Arg(kSmall)->Arg(10 * kSmall)->MinTime(2)->Unit(benchmark::kMillisecond);

// The driver alone (layer buckets, code-text index, lookups, splitting and
// the reference scans): every converter replaced by one that adds nothing.
void BM_DriverOnly(benchmark::State& state) {
  Prepared& p = DrawingOf(state.range(0));
  vilk::TConverter conv(p.jg, p.model);
  const auto none = [](auto...) {};
  conv.converters = {none, none, none, none, none, none, none, none, none, none, none};
  Run(state, conv, p);
}
BENCHMARK(BM_DriverOnly)->Arg(kSmall)->Arg(10 * kSmall)->MinTime(2)->Unit(benchmark::kMillisecond);

// Keeps the real and CPU time per iteration of each run besides printing.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::pair<std::string, int64_t>, std::pair<double, double>> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const auto digits = r.run_name.args.find_first_of("0123456789");
      if (digits == std::string::npos) continue;
      const int64_t n = std::stoll(r.run_name.args.substr(digits));
      times[{r.run_name.function_name, n}] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const char* name : {"BM_Make3DData", "BM_DriverOnly"}) {
    const auto small = reporter.times.find({name, kSmall});
    const auto large = reporter.times.find({name, 10 * kSmall});
    if (small == reporter.times.end() || large == reporter.times.end()) continue;
    std::printf("%s: time(%lld) / time(%lld) = %.2f real, %.2f cpu (linear: 10, target: < 12)\n",
                name, static_cast<long long>(10 * kSmall), static_cast<long long>(kSmall),
                large->second.first / small->second.first,
                large->second.second / small->second.second);
  }
  return 0;
}
