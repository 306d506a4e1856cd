// Reading speed of the exchange-file reader on a large generated drawing,
// beside the floor: only cutting the same bytes into lines. Prints both in
// MB/s (of CPU time, which a loaded machine disturbs less than wall time)
// and their ratio; the ratio also from the two taken in turns, best of many
// rounds, which a neighbour's load between the two runs cannot tilt. The
// writer too: the same drawing written back (S_EntAllp and the file's
// bytes), against reading it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "exchange/Writer.h"
#include "support/GenerateExchangeFile.h"
#include "util/TextFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kEntities = 120000;

// The generated file, in memory and on disk (removed at exit).
struct Input {
  std::string bytes;
  fs::path path;
  int32_t entities = 0;

  Input() {
    bytes = vilk::gen::GenerateExchangeFile(kEntities, 42);
    path = fs::temp_directory_path() /
           ("vilk_reader_bench_" + std::to_string(std::random_device{}()) + ".txt");
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    vilk::TJGdata jg;
    if (jg.OpenTempFile(path)) entities = jg.EntN;
  }
  ~Input() {
    std::error_code ec;
    fs::remove(path, ec);
  }
};

const Input& TheInput() {
  static const Input input;
  return input;
}

void Finish(benchmark::State& state) {
  const Input& in = TheInput();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(in.bytes.size()));
  state.counters["MB"] = static_cast<double>(in.bytes.size()) / 1e6;
  state.counters["entities"] = in.entities;
}

// The floor: every line found (CR LF, CR, LF), nothing decoded or parsed.
void SplitLines(std::string_view text) {
  size_t lines = 0, chars = 0, start = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    ++lines;
    chars += i - start;
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < n) ++lines, chars += n - start;
  benchmark::DoNotOptimize(lines);
  benchmark::DoNotOptimize(chars);
}

void BM_SplitLines(benchmark::State& state) {
  const std::string_view text = TheInput().bytes;
  for (auto _ : state) SplitLines(text);
  Finish(state);
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond)->MinTime(1);

bool ReadOnce(const fs::path& path) {
  vilk::TJGdata jg;
  const bool read = jg.OpenTempFile(path);
  benchmark::DoNotOptimize(jg.EntN);
  return read;
}

// The whole reader as the window runs it: file to data set.
void BM_OpenTempFile(benchmark::State& state) {
  const Input& in = TheInput();
  for (auto _ : state) {
    if (!ReadOnce(in.path)) state.SkipWithError("the file cannot be read");
  }
  Finish(state);
}
BENCHMARK(BM_OpenTempFile)->Unit(benchmark::kMillisecond)->MinTime(1);

// Only the line rules, on lines decoded beforehand.
void BM_ReadTempLine(benchmark::State& state) {
  const auto content = vilk::DecodeTextFile(TheInput().bytes);
  for (auto _ : state) {
    vilk::TJGdata jg;
    for (const vilk::Text& line : content.lines) jg.ReadTempLine(line);
    benchmark::DoNotOptimize(jg.EntN);
  }
  Finish(state);
}
BENCHMARK(BM_ReadTempLine)->Unit(benchmark::kMillisecond)->MinTime(1);

// The drawing read once, for the writer to write back again and again.
vilk::ExchangeWriter& ReadDrawing() {
  static vilk::ExchangeWriter jg;
  static const bool read = (jg.ReadTempBytes(TheInput().bytes), true);
  (void)read;
  return jg;
}

// The whole drawing written back as SaveTempFile writes it, the disk left
// out: every entity by S_EntAllp, then the lines encoded. The output list
// starts empty and without memory each time, as in a real write, so its
// growth is measured. Giving the previous output's memory back is timed as
// well: a program that saves pays it too, when its data set goes or is
// emptied (two blocks, however many lines).
size_t WriteOnce(vilk::ExchangeWriter& jg) {
  jg.t_Mem.Release();
  jg.t_MemN = 0;
  jg.S_Init();
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  const std::string bytes = vilk::EncodeTextList(jg.t_Mem, jg.MojiCode);
  benchmark::DoNotOptimize(bytes.data());
  return bytes.size();
}

void BM_WriteBack(benchmark::State& state) {
  vilk::ExchangeWriter& jg = ReadDrawing();
  for (auto _ : state) WriteOnce(jg);
  Finish(state);
  state.counters["lines"] = jg.t_MemN;
}
BENCHMARK(BM_WriteBack)->Unit(benchmark::kMillisecond)->MinTime(1);

// Keeps the CPU time per iteration of each benchmark besides printing.
class ThroughputReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> msCpu;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred)
        msCpu[r.run_name.function_name] = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Floor and reader in turns, `rounds` times; the best CPU time of each.
std::pair<double, double> BestInTurns(int rounds) {
  const Input& in = TheInput();
  double floor = 1e300, reader = 1e300;
  for (int r = 0; r < rounds; ++r) {
    double t0 = CpuMs();
    for (int k = 0; k < 4; ++k) SplitLines(in.bytes);  // as long as one read, roughly
    floor = std::min(floor, (CpuMs() - t0) / 4);
    t0 = CpuMs();
    ReadOnce(in.path);
    reader = std::min(reader, CpuMs() - t0);
  }
  return {floor, reader};
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ThroughputReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const Input& in = TheInput();
  const auto mbps = [&](const char* name) {
    const auto it = reporter.msCpu.find(name);
    return it == reporter.msCpu.end() || it->second <= 0
               ? 0.0
               : static_cast<double>(in.bytes.size()) / 1e6 / (it->second / 1e3);
  };
  const double floor = mbps("BM_SplitLines"), reader = mbps("BM_OpenTempFile");
  std::printf("file: %.2f MB, %d entities\n", static_cast<double>(in.bytes.size()) / 1e6,
              in.entities);
  std::printf("lines only (floor): %.0f MB/s\n", floor);
  std::printf("OpenTempFile:       %.0f MB/s\n", reader);
  std::printf("rules only:         %.0f MB/s\n", mbps("BM_ReadTempLine"));
  if (floor > 0 && reader > 0)
    std::printf("floor / reader = %.2f (target: at most 4)\n", floor / reader);
  const auto [floorMs, readerMs] = BestInTurns(30);
  std::printf("in turns, best of 30: lines only %.2f ms, OpenTempFile %.2f ms, ratio %.2f\n",
              floorMs, readerMs, readerMs / floorMs);
  const double writer = mbps("BM_WriteBack");
  std::printf("written back:       %.0f MB/s (%d lines)\n", writer, ReadDrawing().t_MemN);
  double writeMs = 1e300, readMs = 1e300;
  for (int r = 0; r < 10; ++r) {
    double t0 = CpuMs();
    ReadOnce(in.path);
    readMs = std::min(readMs, CpuMs() - t0);
    t0 = CpuMs();
    WriteOnce(ReadDrawing());
    writeMs = std::min(writeMs, CpuMs() - t0);
  }
  std::printf("in turns, best of 10: OpenTempFile %.2f ms, written back %.2f ms, "
              "write / read = %.2f (target: at most 2)\n",
              readMs, writeMs, writeMs / readMs);
  return 0;
}
