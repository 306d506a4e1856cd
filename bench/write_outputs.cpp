// Time of each writer on one drawing: reads and converts the exchange file
// once (heights in millimetres), then saves the default COLLADA document,
// the compact one and the .glb into OUTDIR, each five times (a shared
// disk's flushes vary), and prints per output the best wall-clock seconds
// of its save and its size:
//   write_outputs INPUT OUTDIR
//   default 0.41 91812720
//   compact 0.28 13825939
//   glb 0.05 7871812
// Used by bench/compare_outputs.sh; a command of its own so that reading
// and converting, the same for all three, do not blur the comparison.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"
#include "export/OutputFormat.h"
#include "platform/Platform.h"

namespace {

using namespace vilk;

double BestSeconds(const std::function<SaveResult()>& save) {
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const SaveResult r = save();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (r.status != SaveResult::Status::kSaved) {
      std::fprintf(stderr, "write_outputs: the save failed (reason %d, file problem %d) %s\n",
                   static_cast<int>(r.why), static_cast<int>(r.file.problem),
                   r.file.system.c_str());
      return -1;
    }
    best = std::min(best, took.count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_outputs INPUT OUTDIR\n");
    return 2;
  }
  TJGdata jg;
  if (!jg.OpenTempFile(platform::PathFromUtf8(argv[1]))) {
    std::fprintf(stderr, "write_outputs: cannot read %s\n", argv[1]);
    return 1;
  }
  const double scl = jg.DrawingScale();
  T3DEntData model;
  TConverter conv(jg, model);
  conv.Make3DData(scl, {.metres = false});
  const std::filesystem::path dir = platform::PathFromUtf8(argv[2]);
  const LayerNames names{jg.LGrpName, jg.LayName};
  const LocalClock clock = [] { return LocalDateTime{2024, 1, 2, 3, 4, 5}; };
  const struct {
    const char* name;
    OutputFormat format;
    std::filesystem::path path;
  } outputs[] = {
      {"default", OutputFormat::kDae, dir / "default.dae"},
      {"compact", OutputFormat::kCompactDae, dir / "compact.dae"},
      {"glb", OutputFormat::kGlb, dir / "model.glb"},
  };
  for (const auto& o : outputs) {
    const double seconds = BestSeconds([&] {
      return SaveModel(o.format, {.model = model,
                                  .scale = scl,
                                  .decimals = u"8",
                                  .names = names,
                                  .path = o.path,
                                  .clock = clock});
    });
    if (seconds < 0) return 1;
    std::printf("%s %.3f %llu\n", o.name, seconds,
                static_cast<unsigned long long>(std::filesystem::file_size(o.path)));
  }
  return 0;
}
