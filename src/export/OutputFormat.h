#pragma once
// The outputs the model can be saved as, one row each: the command line,
// the window flow and both save dialogs read this table and save through
// SaveModel, so a new output is one row here and one writer.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "drawing/Drawing.h"
#include "export/ByteSink.h"
#include "export/DaeTimes.h"
#include "export/HtmlPage.h"
#include "export/LayerGroups.h"
#include "export/ModelBounds.h"
#include "export/MeshPreparation.h"
#include "export/SaveDocument.h"
#include "model/T3DEntData.h"
#include "util/Text.h"

namespace vilk {

enum class OutputFormat : uint8_t {
  kDae, kCompactDae, kGlb, kHtml, kIfc, kObj, kSvg, kPdf, kDxf, kExchange
};

// Everything a save needs; a format reads what it uses.
struct SaveRequest {
  const T3DEntData& model;
  // Drawing scale (100 for 1:100): coordinates times scale * 0.001 give
  // metres at full size.
  double scale = 0;
  // The text typed for the number of decimals (DecimalsFromText); read by
  // the formats that take decimals.
  TextView decimals = u"8";
  // The drawing's layer names; read by the formats that carry layers.
  LayerNames names{};
  std::filesystem::path path{};
  // The file the drawing was read from, which a save never replaces
  // (OutputRefusal); may be empty.
  std::filesystem::path input{};
  // Called once for the created and modified times of the formats that
  // write times; empty: the machine's local time.
  LocalClock clock{};
  // The drawing's title (UTF-8) for the formats that show one (PageTitle).
  std::string title{};
  // Where the page's sun shines from (PageFacts::site); none: the page's default.
  std::optional<PageSite> site{};
  // The codes' heights are metres (the unit choice), else millimetres; read
  // by the formats that give a layer group's "#lv" level.
  bool metres = false;
  // Hears how far the writing is (WriteProgress); may be empty.
  WriteProgress progress{};
  // The view, the layers left out and the exchange file's facts, read by
  // the drawings (rows with `drawing`).
  DrawingSetup drawing{};
  // ModelBounds(model) if the caller has it: the formats that centre the
  // model take it instead of walking the model again. May be null.
  const Bounds* bounds = nullptr;
};

struct OutputFormatRow {
  OutputFormat id;
  // The save dialog's file type, shown with the extension after it.
  std::u16string_view label;
  // With its dot, lower case; several rows may share one.
  std::string_view extension;
  bool decimals;  // reads SaveRequest::decimals
  bool layers;    // carries the drawing's layers (SaveRequest::names)
  bool floats;    // positions as 32-bit floats (a .glb inside or out)
  // What the writer needs of the mesh preparation (export/MeshPreparation.h);
  // read only where `layers` is set.
  MeshNeeds mesh;
  // The command line's switch that picks this row among those of its
  // extension; empty for the first row of an extension, which an OUTPUT of
  // that extension gets without one.
  std::string_view option;
  // The --help line of the output, after its extension and option.
  std::string_view help;
  // Writes the document through SaveDocument.
  SaveResult (*save)(const SaveRequest& request);
  // A 2D drawing of the model from a view (SaveRequest::drawing), made
  // from a model converted with surfaces.
  bool drawing = false;
};

// Every output in the save dialog's order (file type n is row n - 1); the
// first is the default.
std::span<const OutputFormatRow> OutputFormats();

// The rows that save the model (the save dialog's file types) and the
// drawings (a view's file types), each in table order.
std::span<const OutputFormatRow> ModelOutputs();
std::span<const OutputFormatRow> DrawingOutputs();

const OutputFormatRow& FormatRow(OutputFormat id);

// The output for a file name's extension (UTF-8 with its dot, any letter
// case): `preferred` when that is its row's extension, else the first row
// with it; nullopt when no row has it.
std::optional<OutputFormat> FormatForExtension(std::string_view extension,
                                               OutputFormat preferred = OutputFormat::kDae);

// The distinct extensions of the rows `which` keeps (all when empty), in
// table order, as "a, b or c" (".dae or .glb").
std::string ExtensionList(const std::function<bool(const OutputFormatRow&)>& which = {});

// Saves `request.model` as `format` (the row's save): never throws; an
// output that OutputRefusal refuses is not touched (kFailed, kFile with
// its problem); a model without items writes nothing (kNothing); see
// SaveDocument.
SaveResult SaveModel(OutputFormat format, const SaveRequest& request);

}  // namespace vilk
