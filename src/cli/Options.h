#pragma once
// The command line of vilk25d-convert.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "drawing/DrawingView.h"
#include "export/OutputFormat.h"
#include "model/T3DEntData.h"
#include "util/Text.h"

namespace vilk::cli {

struct Options {
  bool help = false;
  bool version = false;  // --version
  bool summary = false;  // --summary INPUT: what was read, no conversion
  bool info = false;     // --info INPUT: the reader's counts, no conversion
  bool report = false;   // --report: list the code texts no point used
  bool metres = true;    // --unit m (default) or mm
  // The faces the drawing's outlines enclose, added: by default for the
  // layered outputs (a page or a .glb is for someone without CAD, who
  // expects faces), else with --surfaces; --no-surfaces leaves them out.
  bool surfaces = false;
  std::optional<PageSite> site;  // --site LAT,LON: where the page's sun stands
  Text decimals = u"8";  // --decimals N, 0 to 12, in the window field's form
  bool quiet = false;    // --quiet: no progress line
  int32_t maxItems = T3DEntData::kDefaultItemBudget;  // --max-items N
  std::filesystem::path input;
  std::filesystem::path output;  // empty only with --report, --summary or --info
  // The output's row: by OUTPUT's extension, among the rows of one
  // extension by its option (--compact).
  OutputFormat format = OutputFormat::kDae;
  // --view NAME: the view of a drawing output (the rows with `drawing`).
  std::optional<DrawingViewKind> view;
};

// The usage text, ended by a line break; the outputs as the table lists
// them.
std::string UsageText();

// The options of argv[1..argc-1], UTF-8 text as platform::Utf8Arguments
// gives it, file names made into paths by platform::PathFromUtf8; nullopt
// with a one-line reason in *error for bad usage (unknown option, a unit
// other than m or mm, decimals other than a whole number from 0 to 12,
// an item budget other than a whole number from 1 to 2147483647,
// missing or extra file names, two of --summary, --info and --report, an
// output name with an extension no output has, an output's option or
// --decimals with an OUTPUT of another extension, --surfaces with
// --no-surfaces, a --site that is not two numbers LAT,LON within
// -90..90 and -180..180 or with an OUTPUT other than .html, a view other
// than plan, south, north, east, west or iso, --view without a drawing
// OUTPUT, a drawing OUTPUT without --view).
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error);

}  // namespace vilk::cli
