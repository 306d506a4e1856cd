/*
 * Holds the table of output formats and saves a model through the row that is asked for. A save
 * first checks the target path, then calls the row's function, which gives SaveDocument a callback
 * that writes to the sink it receives; OBJ does so with a pair of sinks. The drawing formats share
 * one routine and differ only in the writer passed to it. The lookups by id, by extension and by
 * kind read the same table, so a format is described in one place.
 */
#include "export/OutputFormat.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "export/DrawingWriters.h"
#include "export/ColourGroups.h"
#include "export/CompactDae.h"
#include "export/DaeDocument.h"
#include "export/GlbDocument.h"
#include "export/HtmlPage.h"
#include "export/IfcDocument.h"
#include "export/ObjDocument.h"
#include "export/NumberFormat.h"

namespace vilk {

namespace {

// The model outputs take metres per model unit, while r.scale gives millimetres: a scale of 10
// becomes 0.01. Drawings use r.scale as it is.
double Metres(const SaveRequest& r) {
  return r.scale * 0.001;
}

// Streamed: the document is never whole in memory.
SaveResult SaveDae(const SaveRequest& r) {
  // The callback can return only a write status, so the count leaves it through this variable and
  // enters the result only when the file was saved.
  size_t colours = 0;
  SaveResult result = SaveDocument(r.model, r.path, [&](const ByteSink& sink) {
    const auto [created, now] = DaeDocumentTimes(r.path, r.clock);
    const ColourTable table = GroupByColour(r.model);
    colours = table.groups.size();
    return WriteDaeDocument(r.model, table, Metres(r), DecimalsFromText(r.decimals), created, now,
                            sink, r.progress);
  });
  if (result.status == SaveResult::Status::kSaved) result.colours = colours;
  return result;
}

SaveResult SaveCompactDae(const SaveRequest& r) {
  return SaveDocument(r.model, r.path, [&](const ByteSink& sink) {
    const auto [created, now] = DaeDocumentTimes(r.path, r.clock);
    return WriteCompactDaeDocument(r.model, Metres(r), DecimalsFromText(r.decimals), r.names,
                                   created, now, sink, r.progress);
  });
}

SaveResult SaveGlb(const SaveRequest& r) {
  return SaveDocument(r.model, r.path, [&](const ByteSink& sink) {
    return WriteGlbDocument(r.model, Metres(r), r.names, sink, r.progress, r.bounds);
  });
}

SaveResult SaveHtml(const SaveRequest& r) {
  return SaveDocument(r.model, r.path, [&](const ByteSink& sink) {
    PageFacts facts = ModelPageFacts(r.model, r.title);
    facts.site = r.site;
    return WriteHtmlPageDocument(r.model, Metres(r), r.names, facts, sink, r.progress, r.bounds);
  });
}

SaveResult SaveIfc(const SaveRequest& r) {
  return SaveDocument(r.model, r.path, [&](const ByteSink& sink) {
    std::string stamp = FormatDaeTime(r.clock ? r.clock() : SystemLocalTime());
    if (!stamp.empty() && stamp.back() == 'Z') stamp.pop_back();  // local time, not UTC
    // u8string gives char8_t, which std::string does not take directly; copying by iterators keeps
    // the UTF-8 bytes as they are.
    const std::u8string file = r.path.filename().u8string();
    const IfcFacts facts{std::string(file.begin(), file.end()), stamp, r.metres};
    return WriteIfcDocument(r.model, Metres(r), r.names, facts, sink, r.progress);
  });
}

// The .mtl beside the .obj, both or neither.
SaveResult SaveObj(const SaveRequest& r) {
  std::filesystem::path mtl = r.path;
  mtl.replace_extension(".mtl");
  // Only the file name goes into the OBJ, without its folder, so the two files can be moved
  // together: "house.obj" names "house.mtl".
  const std::u8string name = mtl.filename().u8string();
  return SaveDocumentPair(r.model, r.path, mtl,
                          [&](const ByteSink& obj, const ByteSink& materials) {
                            return WriteObjDocument(r.model, Metres(r), r.names,
                                                    std::string(name.begin(), name.end()), obj,
                                                    materials, r.progress);
                          });
}

// Layers named as the layered outputs and the layers window show them.
void NameDrawingLayers(Drawing& d, const LayerNames& names) {
  std::vector<uint8_t> keys;
  // One key per layer, repeats included, because the names are handed back by position below.
  for (const DrawingLayer& l : d.layers) keys.push_back(l.key);
  const std::vector<LayerDisplayName> shown = LayerDisplayNames(names, keys);
  for (size_t i = 0; i < d.layers.size(); ++i) d.layers[i].name = shown[i].Joined();
}

// One hidden-line pass, then the format's writer.
SaveResult SaveDrawing(const SaveRequest& r, DrawingWriter write) {
  bool empty = false;
  // Progress has two steps: 1 once the drawing is built and checked, 2 once it is written. After a
  // failed write it stays at 1.
  const auto told = [&r](uint64_t done) {
    if (r.progress) r.progress(done, 2);
  };
  SaveResult result = SaveDocument(r.model, r.path, [&](const ByteSink& sink) {
    told(0);
    // Tested before the hidden-line pass, so that no work is done with an infinite or NaN scale.
    // The status type is spelled out because all returns of the lambda must have the same type.
    if (!std::isfinite(r.scale)) return WriteStatus(WriteStatus::kNotFinite);
    Drawing d = BuildDrawing(r.model, r.scale, r.drawing);
    // A finite scale can still overflow a large coordinate, so each end point is tested before the
    // writer sees it.
    for (const DrawnSegment& s : d.segments)
      if (!std::isfinite(s.x1) || !std::isfinite(s.y1) || !std::isfinite(s.x2) || !std::isfinite(s.y2))
        return WriteStatus(WriteStatus::kNotFinite);
    NameDrawingLayers(d, r.names);
    d.title = r.title;
    empty = d.Empty();
    told(1);
    const WriteStatus status = write(d, sink);
    if (status) told(2);
    return status;
  });
  // An empty drawing is still a saved file; the note tells the user why it shows nothing. After a
  // failure the result keeps its own reason.
  if (empty && result.status == SaveResult::Status::kSaved)
    result.note = std::string("nothing is visible in the ") + ViewName(r.drawing.view.kind) +
                  " view: the drawing is empty";
  return result;
}

SaveResult SaveSvg(const SaveRequest& r) { return SaveDrawing(r, WriteSvgDrawing); }
SaveResult SavePdf(const SaveRequest& r) { return SaveDrawing(r, WritePdfDrawing); }
SaveResult SaveDxf(const SaveRequest& r) { return SaveDrawing(r, WriteDxfDrawing); }
SaveResult SaveExchange(const SaveRequest& r) { return SaveDrawing(r, WriteExchangeDrawing); }

// Row order matters where an extension is shared: the first ".dae" row is the one found by
// extension unless the compact format is preferred. The last value marks a drawing and is left at
// its default in the model rows.
constexpr OutputFormatRow kFormats[] = {
    {OutputFormat::kDae, u"Collada File", ".dae", true, false, false, {}, "",
     "COLLADA 1.4.1, Z up, one geometry per colour", SaveDae},
    {OutputFormat::kCompactDae, u"Collada File, compact", ".dae", true, true, false, kCompactDaeMesh,
     "--compact",
     "compact COLLADA for other programs, one node per layer", SaveCompactDae},
    {OutputFormat::kGlb, u"glTF Binary", ".glb", false, true, true, kGlbMesh, "",
     "glTF 2.0 binary, Y up, one node per layer", SaveGlb},
    {OutputFormat::kHtml, u"Web Page", ".html", false, true, true, kGlbMesh, "",
     "one web page showing the model in a browser, offline", SaveHtml},
    {OutputFormat::kIfc, u"IFC 4", ".ifc", false, true, false, kIfcMesh, "",
     "IFC 4 Reference View for BIM, a storey per layer group", SaveIfc},
    {OutputFormat::kObj, u"Wavefront OBJ", ".obj", false, true, false, kObjMesh, "",
     "Wavefront OBJ and its .mtl, Z up, a group per layer", SaveObj},
    {OutputFormat::kSvg, u"SVG Drawing", ".svg", false, true, false, {}, "",
     "drawing of --view, hidden lines removed, 1 unit = 1 mm", SaveSvg, true},
    {OutputFormat::kPdf, u"PDF Drawing", ".pdf", false, true, false, {}, "",
     "drawing of --view on an A4 to A0 sheet at the drawing scale", SavePdf, true},
    {OutputFormat::kDxf, u"DXF Drawing", ".dxf", false, true, false, {}, "",
     "drawing of --view, lines in mm, a layer per layer", SaveDxf, true},
    {OutputFormat::kExchange, u"Exchange File", ".txt", false, true, false, {}, "",
     "drawing of --view for the CAD host, beside the plan", SaveExchange, true},
};

// Changes A to Z only, whatever the locale; the bytes of other UTF-8 characters pass through.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::span<const OutputFormatRow> OutputFormats() {
  return kFormats;
}

// The rows are copied once, on the first call, and stay for the rest of the run, so the span
// remains valid. Being copies, they have other addresses than the rows of FormatRow: compare ids,
// not pointers.
std::span<const OutputFormatRow> ModelOutputs() {
  static const std::vector<OutputFormatRow> rows = [] {
    std::vector<OutputFormatRow> v;
    for (const OutputFormatRow& row : kFormats)
      if (!row.drawing) v.push_back(row);
    return v;
  }();
  return rows;
}

std::span<const OutputFormatRow> DrawingOutputs() {
  static const std::vector<OutputFormatRow> rows = [] {
    std::vector<OutputFormatRow> v;
    for (const OutputFormatRow& row : kFormats)
      if (row.drawing) v.push_back(row);
    return v;
  }();
  return rows;
}

// The search result is used without a test for the end, so every OutputFormat value needs its row
// in the table.
const OutputFormatRow& FormatRow(OutputFormat id) {
  return *std::find_if(std::begin(kFormats), std::end(kFormats),
                       [id](const OutputFormatRow& row) { return row.id == id; });
}

// The extension comes with its dot, in either case. The preferred format wins if it fits: ".DAE"
// with kCompactDae gives kCompactDae, but with kObj it gives kDae, the first row that matches.
std::optional<OutputFormat> FormatForExtension(std::string_view extension, OutputFormat preferred) {
  const std::string ext = LowerAscii(std::string(extension));
  if (FormatRow(preferred).extension == ext) return preferred;
  for (const OutputFormatRow& row : kFormats)
    if (row.extension == ext) return row.id;
  return std::nullopt;
}

// An empty `which` admits every row, and a shared extension is listed once. The drawing rows give
// ".svg, .pdf, .dxf or .txt"; a single extension stands alone, and no match gives an empty text.
std::string ExtensionList(const std::function<bool(const OutputFormatRow&)>& which) {
  std::vector<std::string_view> seen;
  for (const OutputFormatRow& row : kFormats)
    if ((!which || which(row)) && std::find(seen.begin(), seen.end(), row.extension) == seen.end())
      seen.push_back(row.extension);
  std::string list;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (i > 0) list += i + 1 == seen.size() ? " or " : ", ";
    list += seen[i];
  }
  return list;
}

// The path is checked before the format's function runs, so a refused target is reported as a
// failed create step and nothing is written.
SaveResult SaveModel(OutputFormat format, const SaveRequest& request) {
  if (const auto problem = OutputRefusal(request.path, request.input);
      problem != platform::FileProblem::kNone) {
    SaveResult r;
    r.status = SaveResult::Status::kFailed;
    r.why = SaveResult::Why::kFile;
    r.file = {problem, platform::FileStep::kCreate, request.path, {}};
    return r;
  }
  return FormatRow(format).save(request);
}

}  // namespace vilk
