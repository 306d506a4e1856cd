#pragma once
// The model as one web page that any current browser opens from disk, with
// no network and no install: the .glb (BuildGlbDocument) inside it, and the
// viewer (three.js and our script, web/, bundled into the program at build
// time) inlined beside it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "export/ByteSink.h"
#include "export/LayerGroups.h"
#include "export/ModelBounds.h"
#include "model/T3DEntData.h"
#include "util/Text.h"

namespace vilk {

// Where the page's sun shines from: degrees, north and east positive.
struct PageSite {
  double latitude = 0, longitude = 0;
};

// What the page says besides the model.
struct PageFacts {
  std::string title;  // UTF-8: the page's title and heading
  size_t lines = 0, triangles = 0, quadrilaterals = 0;
  std::optional<PageSite> site;  // none: the page's own default (Tokyo)
};

// The title of a drawing's page: the file name (without its folder) that
// the host gives in the exchange file's "file=" line, else the name of the
// input file.
std::string PageTitle(TextView zumen_file, const std::filesystem::path& input);

// The facts of `model` under `title`: its counts of items.
PageFacts ModelPageFacts(const T3DEntData& model, std::string title);

// Appends the page to `out`: the template with the title (as HTML text), the
// facts (as JSON, the site only when given) and `glb` (as base64) filled in.
void BuildHtmlPage(std::string_view glb, const PageFacts& facts, std::string& out);

// The same page handed to `sink` a piece at a time, the base64 made as it
// goes (a few megabytes at once); false when the sink refuses a piece.
bool WriteHtmlPage(std::string_view glb, const PageFacts& facts, const ByteSink& sink);

// The .glb of `model` (BuildGlbDocument, same q and names), compressed
// (CompressGlbMeshopt), as a page.
// Returns false with the reason in *error as BuildGlbDocument does.
bool BuildHtmlPageDocument(const T3DEntData& model, double q, const LayerNames& names,
                           const PageFacts& facts, std::string& out, std::string* error);

// The same page handed to `sink` in pieces (WriteHtmlPage); `progress`
// hears of the .glb being made and `box` spares it a walk (as for
// BuildGlbDocument). Answers as WriteGlbDocument does.
WriteStatus WriteHtmlPageDocument(const T3DEntData& model, double q, const LayerNames& names,
                                  const PageFacts& facts, const ByteSink& sink,
                                  const WriteProgress& progress = {}, const Bounds* box = nullptr);

// The page's template: web/page.html with three.js and web/viewer.js inlined,
// generated at build time (web/embed.mjs).
std::string_view PageTemplate();

}  // namespace vilk
