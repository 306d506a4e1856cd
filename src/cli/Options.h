#pragma once
// The command line of vilk25d-convert.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "model/T3DEntData.h"
#include "util/Text.h"

namespace vilk::cli {

struct Options {
  bool help = false;
  bool version = false;  // --version
  bool summary = false;  // --summary INPUT: what was read, no conversion
  bool report = false;   // --report: list the code texts no point used
  bool compact = false;  // --compact: the layered COLLADA document
  bool metres = true;    // --unit m (default) or mm
  bool surfaces = false; // --surfaces: the faces the drawing's outlines enclose, added
  Text decimals = u"8";  // --decimals N, 0 to 12, in the window field's form
  bool quiet = false;    // --quiet: no progress line
  int32_t maxItems = T3DEntData::kDefaultItemBudget;  // --max-items N
  std::filesystem::path input;
  std::filesystem::path output;  // empty only with --report or --summary
  bool glb = false;              // output ends in ".glb": glTF 2.0 binary
  bool html = false;             // output ends in ".html": the model as one web page
};

// The usage text, ended by a line break.
std::string UsageText();

// The options of argv[1..argc-1], UTF-8 text as platform::Utf8Arguments
// gives it, file names made into paths by platform::PathFromUtf8; nullopt
// with a one-line reason in *error for bad usage (unknown option, a unit
// other than m or mm, decimals other than a whole number from 0 to 12,
// an item budget other than a whole number from 1 to 2147483647,
// missing or extra file names, an output name not ending in ".dae",
// ".glb" or ".html", --compact with ".glb" or ".html").
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error);

}  // namespace vilk::cli
