// Speed of the COLLADA writer on a large generated drawing: the document
// formatted in memory, and the whole save to a file. Reports output bytes/s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "convert/Make3DData.h"
#include "export/DaeDocument.h"
#include "export/OutputFormat.h"
#include "support/GenerateDrawing.h"

namespace {

using namespace vilk;

// One model for every run: a drawing of 20 000 entities at 1:100, heights
// in mm (about 250 000 model items).
const T3DEntData& BigModel() {
  static const std::unique_ptr<T3DEntData> model = [] {
    auto m = std::make_unique<T3DEntData>();
    TJGdata jg;
    gen::GenerateDrawing(jg, 20000);
    TConverter conv(jg, *m);
    conv.Make3DData(100, {.metres = false});
    return m;
  }();
  return *model;
}

void Counters(benchmark::State& state, const T3DEntData& m, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["items"] = m.enN;
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_FormatDocument(benchmark::State& state) {
  const T3DEntData& m = BigModel();
  const auto decimals = static_cast<int32_t>(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string doc;
    BuildDaeDocument(m, 0.1, decimals, "2024-01-01T00:00:00Z", "2024-01-01T00:00:00Z", doc);
    bytes = doc.size();
    benchmark::DoNotOptimize(doc.data());
  }
  Counters(state, m, bytes);
}
BENCHMARK(BM_FormatDocument)->Arg(3)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_SaveDaeFile(benchmark::State& state) {
  const T3DEntData& m = BigModel();
  const auto path = std::filesystem::temp_directory_path() / "vilk-export-bench.dae";
  const LocalClock clock = [] { return LocalDateTime{2024, 1, 1, 0, 0, 0}; };
  for (auto _ : state) {
    const SaveResult r =
        SaveModel(OutputFormat::kDae, {.model = m, .scale = 100, .path = path, .clock = clock});
    if (r.status != SaveResult::Status::kSaved) state.SkipWithError("the save failed");
  }
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  std::filesystem::remove(path, ec);
  Counters(state, m, ec ? 0 : static_cast<size_t>(bytes));
}
BENCHMARK(BM_SaveDaeFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
