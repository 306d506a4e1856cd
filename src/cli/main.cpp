// vilk25d-convert: the exchange file to a saved model without a window,
// so that drawings can be converted in batches and checked headless.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli/CodeTextReport.h"
#include "cli/FailureText.h"
#include "cli/Diagnostics.h"
#include "cli/InfoCommand.h"
#include "cli/MostItems.h"
#include "cli/Options.h"
#include "cli/ProgressLine.h"
#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"
#include "exchange/Summary.h"
#include "export/DaeDocument.h"
#include "export/HtmlPage.h"
#include "export/OutputFormat.h"
#include "export/SaveDocument.h"
#include "model/T3DEntData.h"
#include "platform/Platform.h"
#include "util/TextFile.h"
#include "util/TextOutput.h"

namespace {

using namespace vilk;

enum Exit : int { kOk = 0, kIoError = 1, kUsage = 2, kNothing = 3, kOverBudget = 4 };

// Whether all of `s` reached `f`: flushed at once, so a full disk or a
// closed pipe shows here and not at exit, when nobody would hear of it.
bool Print(std::FILE* f, const std::string& s) {
  return WriteText({.console = platform::IsConsole(f),
                    .writeConsole = [f](TextView t) { return platform::WriteConsoleText(f, t); },
                    .writeBytes =
                        [f](std::string_view bytes) {
                          const bool written =
                              std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
                          return std::fflush(f) == 0 && written && !std::ferror(f);
                        }},
                   s);
}

int Fail(int status, const std::string& why) {
  Print(stderr, "vilk25d-convert: " + why + "\n");
  return status;
}

// Prints `s` on stdout: kOk, or kIoError with a message when it could not.
int PrintOut(const std::string& s) {
  return Print(stdout, s) ? kOk : Fail(kIoError, "cannot write to standard output");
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

// Memory ran out somewhere between reading INPUT and writing OUTPUT: the
// model is a part at best, so nothing is written.
int OutOfMemory(const cli::Options& o) {
  return Fail(kIoError, "not enough memory to convert " + PathUtf8(o.input) + "; nothing written");
}

// Reads INPUT into `jg`: kOk, or kIoError with the reason.
int Read(const cli::Options& o, cli::ProgressLine& progress, TJGdata& jg) {
  jg.OnReadProgress = [&progress](size_t done, size_t total) {
    progress.Show(cli::PercentText("reading: ", static_cast<long long>(done),
                                   static_cast<long long>(total)));
  };
  platform::FileFailure failure;
  const bool read = jg.OpenTempFile(o.input, &failure, ExchangeFileByteLimit(o.maxItems));
  progress.Clear();
  if (!read) return Fail(kIoError, cli::FileFailureText(failure));
  return kOk;
}

// Converts the drawing into `model`; prints the --report when asked.
int Convert(const cli::Options& o, cli::ProgressLine& progress, TJGdata& jg, double scl,
            T3DEntData& model, PlanExtent& plan) {
  model.enLimit = o.maxItems;
  TConverter conv(jg, model);
  cli::CodeTextUsage usage;
  if (o.report) usage.Watch(conv);
  TItemTally tally;
  tally.Watch(conv, jg);
  conv.OnProgress = [&progress](const TConvertProgress& p) {
    progress.Show(cli::PercentText("converting: layer " + std::to_string(p.layersDone) + " of " +
                                       std::to_string(p.layers) + ", ",
                                   p.entitiesDone, p.entities));
  };
  // A drawing's faces hide what lies behind them, whatever --surfaces says.
  const bool surfaces = o.surfaces || FormatRow(o.format).drawing;
  conv.Make3DData(scl, {.metres = o.metres, .surfaces = surfaces});
  plan = {conv.xmin, conv.ymin, conv.xmax, conv.ymax};
  progress.Clear();
  // A model cut off at the budget lacks part of the drawing: never saved.
  if (model.overBudget) {
    std::string where = cli::MostItemsReport(tally, jg);
    if (!where.empty()) where.pop_back();
    return Fail(kOverBudget, "nothing written: the drawing asks for more than " +
                                 GroupedDigits(o.maxItems) +
                                 " items (lines, triangles and quadrilaterals), the item "
                                 "budget; raise it with --max-items N" +
                                 (where.empty() ? "" : "\n" + where));
  }
  if (model.outOfMemory) return OutOfMemory(o);
  return o.report ? PrintOut(usage.Report(jg) + cli::MostItemsReport(tally, jg)) : kOk;
}

// Writes OUTPUT; kOk with the colours of the document in `colours`.
int Save(const cli::Options& o, cli::ProgressLine& progress, const TJGdata& jg,
         const T3DEntData& model, double scl, const PlanExtent& plan,
         const cli::ModelFacts& facts, size_t& colours) {
  const SaveResult r = SaveModel(
      o.format, {.model = model,
                 .scale = scl,
                 .decimals = o.decimals,
                 .names = {jg.LGrpName, jg.LayName},
                 .path = o.output,
                 .input = o.input,
                 .clock = SystemLocalTime,
                 .title = PageTitle(jg.ZumenFile, o.input),
                 .site = o.site,
                 .metres = o.metres,
                 .progress = [&progress](uint64_t done, uint64_t total) {
                   progress.Show(cli::PercentText("writing: ", static_cast<long long>(done),
                                                  static_cast<long long>(total)));
                 },
                 .drawing = {.view = NamedDrawingView(o.view.value_or(DrawingViewKind::South)),
                             .hidden = {},
                             .plan = plan,
                             .colourTable = jg.RGB,
                             .utf8 = jg.MojiCode},
                 .bounds = &facts.box});
  progress.Clear();
  if (r.status != SaveResult::Status::kSaved)
    return Fail(kIoError, cli::SaveFailureText(r, PathUtf8(o.output), scl));
  if (!r.note.empty()) Print(stderr, "vilk25d-convert: " + r.note + "\n");
  // Only the default document counts its colours on the way.
  colours = r.colours > 0 ? r.colours : facts.colours;
  return kOk;
}

int Run(const cli::Options& o) {
  cli::ProgressLine progress(stderr, !o.quiet && platform::IsTerminal(stderr),
                             cli::ProgressLine::SteadySeconds, ProgressDelay());
  // Refused before any work: the drawing itself, or a FIFO or a device
  // that a file in its place would break.
  if (!o.output.empty()) {
    const platform::FileProblem refusal = OutputRefusal(o.output, o.input);
    if (refusal == platform::FileProblem::kSameAsInput)
      return Fail(kUsage, "will not write " + PathUtf8(o.output) + ": it is the input file");
    if (refusal == platform::FileProblem::kNotRegular)
      return Fail(kUsage, "will not write " + PathUtf8(o.output) +
                              ": it exists and is not a regular file");
  }
  TJGdata jg;
  if (const int status = Read(o, progress, jg); status != kOk) return status;
  if (o.summary) return PrintOut(SummarizeDataSet(jg));
  if (o.info) return PrintOut(cli::InfoText(jg));

  const double scl = jg.DrawingScale();
  T3DEntData model;
  PlanExtent plan;
  if (const int status = Convert(o, progress, jg, scl, model, plan); status != kOk) return status;
  // The converter makes nothing below this scale.
  if (!(scl >= 1e-10) || !std::isfinite(scl))
    return Fail(kNothing, "nothing written: the drawing scale of the current layer group is " +
                              Shortest(scl));
  if (model.lnN == 0 && model.f3N == 0 && model.f4N == 0)
    return Fail(kNothing, "nothing written: no convertible entities in " + PathUtf8(o.input));

  // One walk for the hints, the .glb's centre and the summary's colours.
  const bool dae = !o.output.empty() && o.format == OutputFormat::kDae;
  const cli::ModelFacts facts = cli::MeasureModel(model, !dae);
  if (const auto hint = cli::MillimetreHint(facts.box, scl, o.metres))
    Print(stderr, "vilk25d-convert: " + *hint + "\n");
  if (FormatRow(o.format).floats)
    if (const auto warning = cli::GlbPrecisionWarning(facts.box, scl))
      Print(stderr, "vilk25d-convert: " + *warning + "\n");

  size_t colours = 0;
  if (o.output.empty()) {
    colours = facts.colours;
  } else if (const int status = Save(o, progress, jg, model, scl, plan, facts, colours);
             status != kOk) {
    return status;
  }
  const std::string summary = "lines " + std::to_string(model.lnN) + ", triangles " +
                  std::to_string(model.f3N) + ", quadrilaterals " + std::to_string(model.f4N) +
                  ", colours " + std::to_string(colours) + ", scale 1/" + Shortest(scl) + "\n";
  if (o.output.empty()) return PrintOut(summary);
  if (Print(stdout, summary)) return kOk;
  // The document is in place; only its summary line is lost.
  return Fail(kIoError, PathUtf8(o.output) + " was written, but its summary line could not be "
                                             "written to standard output");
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

  std::string error;
  const auto options = cli::ParseOptions(argc, argv, &error);
  if (!options) {
    return Fail(kUsage, error + "; see --help");
  }
  // A save cut off by Ctrl+C or a kill leaves no temporary file behind.
  platform::RemoveTemporaryFilesOnStop();
  if (options->help) return PrintOut(cli::UsageText());
  if (options->version) return PrintOut("vilk25d-convert " VILK_VERSION "\n");
  try {
    return Run(*options);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(*options);
  } catch (const std::exception& e) {
    return Fail(kIoError, e.what());
  }
}
