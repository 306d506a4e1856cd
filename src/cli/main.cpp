// vilk25d-convert: the exchange file to a COLLADA document without a window,
// so that drawings can be converted in batches and checked headless.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CodeTextReport.h"
#include "cli/Diagnostics.h"
#include "cli/InfoCommand.h"
#include "cli/Options.h"
#include "cli/ProgressLine.h"
#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"
#include "exchange/Summary.h"
#include "export/Collada.h"
#include "export/DaeDocument.h"
#include "model/T3DEntData.h"
#include "platform/Platform.h"
#include "util/TextFile.h"

namespace {

using namespace vilk;

enum Exit : int { kOk = 0, kIoError = 1, kUsage = 2, kNothing = 3, kOverBudget = 4 };

void Print(std::FILE* f, const std::string& s) {
  std::fwrite(s.data(), 1, s.size(), f);
}

int Fail(int status, const std::string& why) {
  Print(stderr, "vilk25d-convert: " + why + "\n");
  return status;
}

std::string Shortest(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string PathUtf8(const std::filesystem::path& p) {
  return ToUtf8(PathText(p));
}

// Seconds of work before the progress line shows: half a second, or what
// VILK25D_PROGRESS_AFTER says (so that tests need not make slow work).
double ProgressDelay() {
  const char* text = std::getenv("VILK25D_PROGRESS_AFTER");
  double v = 0.5;
  if (text != nullptr) std::from_chars(text, text + std::strlen(text), v);
  return v;
}

int Run(const cli::Options& o) {
  cli::ProgressLine progress(stderr, !o.quiet && platform::IsTerminal(stderr),
                             cli::ProgressLine::SteadySeconds, ProgressDelay());
  TJGdata jg;
  jg.OnReadProgress = [&progress](size_t done, size_t total) {
    progress.Show(cli::PercentText("reading: ", static_cast<long long>(done),
                                   static_cast<long long>(total)));
  };
  const bool read = jg.OpenTempFile(o.input);
  progress.Clear();
  if (!read)
    return Fail(kIoError, "cannot read " + PathUtf8(o.input) + ": " + cli::UnreadableReason(o.input));
  if (o.summary) {
    Print(stdout, SummarizeDataSet(jg));
    return kOk;
  }

  const double scl = jg.DrawingScale();
  T3DEntData model;
  model.enLimit = o.maxItems;
  TConverter conv(jg, model);
  cli::CodeTextUsage usage;
  if (o.report) usage.Watch(conv);
  conv.OnProgress = [&progress](const TConvertProgress& p) {
    progress.Show(cli::PercentText("converting: layer " + std::to_string(p.layersDone) + " of " +
                                       std::to_string(p.layers) + ", ",
                                   p.entitiesDone, p.entities));
  };
  conv.Make3DData(scl, {.metres = o.metres, .surfaces = o.surfaces});
  progress.Clear();
  // A model cut off at the budget lacks part of the drawing: never saved.
  if (model.overBudget)
    return Fail(kOverBudget, "nothing written: the drawing asks for more than " +
                                 std::to_string(o.maxItems) +
                                 " items (lines, triangles and quadrilaterals), the item "
                                 "budget; raise it with --max-items N");
  if (o.report) Print(stdout, usage.Report(jg));

  // The converter makes nothing below this scale.
  if (!(scl >= 1e-10) || !std::isfinite(scl))
    return Fail(kNothing, "nothing written: the drawing scale of the current layer group is " +
                              Shortest(scl));
  if (model.lnN == 0 && model.f3N == 0 && model.f4N == 0)
    return Fail(kNothing, "nothing written: no convertible entities in " + PathUtf8(o.input));

  if (const auto hint = cli::MillimetreHint(model, scl, o.metres))
    Print(stderr, "vilk25d-convert: " + *hint + "\n");
  // The page carries the same .glb.
  if (o.glb || o.html)
    if (const auto warning = cli::GlbPrecisionWarning(model, scl))
      Print(stderr, "vilk25d-convert: " + *warning + "\n");

  size_t colours = 0;
  if (!o.output.empty()) {
    const auto writing = [&progress](uint64_t done, uint64_t total) {
      progress.Show(cli::PercentText("writing: ", static_cast<long long>(done),
                                     static_cast<long long>(total)));
    };
    const LayerNames names{jg.LGrpName, jg.LayName};
    const SaveResult r =
        o.html ? SaveHtmlFile(model, scl, names,
                              ModelPageFacts(model, PageTitle(jg.ZumenFile, o.input)), o.output)
        : o.glb     ? SaveGlbFile(model, scl, names, o.output)
        : o.compact ? SaveCompactDaeFile(model, scl, o.decimals, names, o.output, SystemLocalTime)
                    : SaveDaeFile(model, scl, o.decimals, o.output, SystemLocalTime, writing);
    progress.Clear();
    if (r.status != SaveResult::Status::kSaved)
      return Fail(kIoError, ToUtf8(r.message) + (r.detail.empty() ? "" : " (" + r.detail + ")"));
    // Only the default document counts its colours on the way.
    colours = r.colours > 0 ? r.colours : DaeColourCount(model);
  } else {
    colours = DaeColourCount(model);
  }
  Print(stdout, "lines " + std::to_string(model.lnN) + ", triangles " + std::to_string(model.f3N) +
                    ", quadrilaterals " + std::to_string(model.f4N) + ", colours " +
                    std::to_string(colours) + ", scale 1/" + Shortest(scl) + "\n");
  return kOk;
}

}  // namespace

int main(int raw_argc, char** raw_argv) {
  // UTF-8 from here on; on Windows the narrow argv would have lost every
  // character outside the ANSI code page.
  const std::vector<std::string> args = platform::Utf8Arguments(raw_argc, raw_argv);
  std::vector<const char*> pointers;
  for (const std::string& a : args) pointers.push_back(a.c_str());
  pointers.push_back(nullptr);
  const int argc = static_cast<int>(args.size());
  const char* const* argv = pointers.data();

  if (cli::IsInfoCommand(argc, argv)) {
    try {
      return cli::RunInfoCommand(argc, argv, std::cout, std::cerr);
    } catch (const std::exception& e) {
      return Fail(kIoError, e.what());
    }
  }
  std::string error;
  const auto options = cli::ParseOptions(argc, argv, &error);
  if (!options) {
    return Fail(kUsage, error + "; see --help");
  }
  if (options->help) {
    Print(stdout, cli::UsageText());
    return kOk;
  }
  if (options->version) {
    Print(stdout, "vilk25d-convert " VILK_VERSION "\n");
    return kOk;
  }
  try {
    return Run(*options);
  } catch (const std::exception& e) {
    return Fail(kIoError, e.what());
  }
}
