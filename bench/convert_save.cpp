// Time and memory of reading, converting and one save, for
// bench/compare_town.sh: one process per measurement, so that the memory
// is that of one model and each save's peak its own.
//   convert_save INPUT none|dae|compact|glb|html|ifc|obj [OUTPUT] [--surfaces]
// Reads and converts INPUT (heights in millimetres), then, unless the
// output is none, saves the model as that output to OUTPUT (8 decimals)
// and prints one line:
//   convert SECONDS MODEL_MB CONVERT_PEAK_MB save SECONDS PEAK_MB BYTES
// MODEL_MB is the resident memory once the model is made (the data set
// read from INPUT included), CONVERT_PEAK_MB the most until then; PEAK_MB
// the most resident memory while saving; save seconds, peak and bytes are 0 for none. Linux only
// (/proc/self).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"
#include "export/OutputFormat.h"
#include "platform/Platform.h"

namespace {

using namespace vilk;
using Clock = std::chrono::steady_clock;

// A field of /proc/self/status in MB ("VmRSS", "VmHWM").
double StatusMb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t len = std::strlen(field);
  while (std::getline(in, line)) {
    if (line.compare(0, len, field) == 0 && line.size() > len && line[len] == ':') {
      return std::stod(line.substr(len + 1)) / 1024.0;
    }
  }
  return 0;
}

// Makes VmHWM start again from the present resident size.
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool surfaces = argc > 3 && std::strcmp(argv[argc - 1], "--surfaces") == 0;
  const int args = argc - (surfaces ? 1 : 0);
  const struct {
    const char* name;
    OutputFormat format;
  } formats[] = {{"dae", OutputFormat::kDae},
                 {"compact", OutputFormat::kCompactDae},
                 {"glb", OutputFormat::kGlb},
                 {"html", OutputFormat::kHtml},
                 {"ifc", OutputFormat::kIfc},
                 {"obj", OutputFormat::kObj}};
  const bool none = args == 3 && std::strcmp(argv[2], "none") == 0;
  const OutputFormat* format = nullptr;
  for (const auto& f : formats) {
    if (args == 4 && std::strcmp(argv[2], f.name) == 0) format = &f.format;
  }
  if (!none && format == nullptr) {
    std::fprintf(stderr,
                 "usage: convert_save INPUT none|dae|compact|glb|html|ifc|obj [OUTPUT] [--surfaces]\n");
    return 2;
  }
  const auto start = Clock::now();
  auto jg = std::make_unique<TJGdata>();
  if (!jg->OpenTempFile(platform::PathFromUtf8(argv[1]))) {
    std::fprintf(stderr, "convert_save: cannot read %s\n", argv[1]);
    return 1;
  }
  auto model = std::make_unique<T3DEntData>();
  // The largest town holds more than the default budget.
  model->enLimit = std::numeric_limits<int32_t>::max();
  TConverter conv(*jg, *model);
  conv.Make3DData(jg->DrawingScale(), {.metres = false, .surfaces = surfaces});
  const double convert = Since(start);
  const double model_mb = StatusMb("VmRSS");
  const double convert_peak = StatusMb("VmHWM");
  double save = 0, peak = 0;
  unsigned long long bytes = 0;
  if (format != nullptr) {
    const std::filesystem::path path = platform::PathFromUtf8(argv[3]);
    const LayerNames names{jg->LGrpName, jg->LayName};
    const LocalClock clock = [] { return LocalDateTime{2024, 1, 2, 3, 4, 5}; };
    ResetPeak();
    const auto saving = Clock::now();
    const SaveResult r = SaveModel(*format, {.model = *model,
                                             .scale = jg->DrawingScale(),
                                             .decimals = u"8",
                                             .names = names,
                                             .path = path,
                                             .clock = clock});
    if (r.status != SaveResult::Status::kSaved) {
      std::fprintf(stderr, "convert_save: the save failed (reason %d, file problem %d) %s\n",
                   static_cast<int>(r.why), static_cast<int>(r.file.problem),
                   r.file.system.c_str());
      return 1;
    }
    save = Since(saving);
    peak = StatusMb("VmHWM");
    bytes = std::filesystem::file_size(path);
  }
  std::printf("convert %.4f %.1f %.1f save %.4f %.1f %llu\n", convert, model_mb, convert_peak, save,
              peak, bytes);
  return 0;
}
