#include "export/OutputFormat.h"

#include <algorithm>
#include <string>
#include <vector>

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

double Metres(const SaveRequest& r) {
  return r.scale * 0.001;
}

// Streamed: the document is never whole in memory.
SaveResult SaveDae(const SaveRequest& r) {
  size_t colours = 0;
  SaveResult result = SaveDocument(r.model, r.scale, r.path, [&](const ByteSink& sink) {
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
  return SaveDocument(r.model, r.scale, r.path, [&](const ByteSink& sink) {
    const auto [created, now] = DaeDocumentTimes(r.path, r.clock);
    return WriteCompactDaeDocument(r.model, Metres(r), DecimalsFromText(r.decimals), r.names,
                                   created, now, sink, r.progress);
  });
}

SaveResult SaveGlb(const SaveRequest& r) {
  return SaveDocument(r.model, r.scale, r.path, [&](const ByteSink& sink) {
    return WriteGlbDocument(r.model, Metres(r), r.names, sink, r.progress);
  });
}

SaveResult SaveHtml(const SaveRequest& r) {
  return SaveDocument(r.model, r.scale, r.path, [&](const ByteSink& sink) {
    PageFacts facts = ModelPageFacts(r.model, r.title);
    facts.site = r.site;
    return WriteHtmlPageDocument(r.model, Metres(r), r.names, facts, sink, r.progress);
  });
}

SaveResult SaveIfc(const SaveRequest& r) {
  return SaveDocument(r.model, r.scale, r.path, [&](const ByteSink& sink) {
    std::string stamp = FormatDaeTime(r.clock ? r.clock() : SystemLocalTime());
    if (!stamp.empty() && stamp.back() == 'Z') stamp.pop_back();  // local time, not UTC
    const std::u8string file = r.path.filename().u8string();
    const IfcFacts facts{std::string(file.begin(), file.end()), stamp, r.metres};
    return WriteIfcDocument(r.model, Metres(r), r.names, facts, sink, r.progress);
  });
}

// The .mtl beside the .obj, both or neither.
SaveResult SaveObj(const SaveRequest& r) {
  std::filesystem::path mtl = r.path;
  mtl.replace_extension(".mtl");
  const std::u8string name = mtl.filename().u8string();
  return SaveDocumentPair(r.model, r.scale, r.path, mtl,
                          [&](const ByteSink& obj, const ByteSink& materials) {
                            return WriteObjDocument(r.model, Metres(r), r.names,
                                                    std::string(name.begin(), name.end()), obj,
                                                    materials, r.progress);
                          });
}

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
     "Wavefront OBJ with its .mtl beside it, Z up, a group per layer", SaveObj},
};

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::span<const OutputFormatRow> OutputFormats() {
  return kFormats;
}

const OutputFormatRow& FormatRow(OutputFormat id) {
  return *std::find_if(std::begin(kFormats), std::end(kFormats),
                       [id](const OutputFormatRow& row) { return row.id == id; });
}

std::optional<OutputFormat> FormatForExtension(std::string_view extension, OutputFormat preferred) {
  const std::string ext = LowerAscii(std::string(extension));
  if (FormatRow(preferred).extension == ext) return preferred;
  for (const OutputFormatRow& row : kFormats)
    if (row.extension == ext) return row.id;
  return std::nullopt;
}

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

SaveResult SaveModel(OutputFormat format, const SaveRequest& request) {
  return FormatRow(format).save(request);
}

}  // namespace vilk
