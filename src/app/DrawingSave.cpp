// TForm1's 図面保存: the drawing of the view as it is shown.
#include "app/Form1.h"
#include "app/Paths.h"
#include "app/ProgressScope.h"
#include "app/SaveMessages.h"
#include "convert/Make3DData.h"
#include "drawing/DrawingView.h"
#include "export/HtmlPage.h"
#include "util/MyFunc.h"

namespace vilk {

void TForm1::DrawingSaveClick() {
  if (!JG || (Model3D->Whole() && Model3D->lnN == 0 && Model3D->f3N == 0 && Model3D->f4N == 0)) {
    window_.ShowMessage(kNothingToSaveMessage);
    return;
  }
  if (SomeLayerHidden() && (heldLayers_ & ~hiddenLayers_).none()) {
    window_.ShowMessage(kAllLayersHiddenMessage);
    return;
  }
  const std::filesystem::path last = PathFromText(drawingFile_);
  const std::filesystem::path folder = last.has_parent_path() ? last.parent_path() : ExeDir;
  size_t type = 0;
  const auto chosen = window_.RunDrawingDialog(TextFromPath(folder), TextFromPath(last.filename()), type);
  if (!chosen) return;
  drawingFile_ = *chosen;
  // As the model's save: the extension decides, else the chosen type's is added.
  const std::span<const OutputFormatRow> rows = DrawingOutputs();
  const OutputFormat typed = rows[type < rows.size() ? type : 0].id;
  std::optional<OutputFormat> format = FormatForExtension(ToUtf8(ExtensionOf(drawingFile_)), typed);
  if (!format || !FormatRow(*format).drawing) {
    format = typed;
    drawingFile_ += FromUtf8(FormatRow(*format).extension);
  }
  SaveResult result;
  {
    const ProgressScope progress(window_, kSavingCaption);
    // Faces hide what lies behind them whatever the 面 box says: without
    // it, the drawing is made from a conversion with surfaces of its own.
    T3DEntData withSurfaces;
    const T3DEntData* model = Model3D.get();
    if (!surfaces_) {
      withSurfaces.enLimit = Model3D->enLimit;
      TConverter conv(*JG, withSurfaces);
      conv.Make3DData(scl, {.metres = UnitMetres(), .surfaces = true});
      model = &withSurfaces;
    }
    // The section is drawn as the view shows it: only what lies below the cut.
    T3DEntData cut;
    if (cutZ_) {
      CutBelow(*model, *cutZ_, cut);
      model = &cut;
    }
    result = SaveModel(
        *format,
        {.model = *model,
         .scale = scl,
         .names = {JG->LGrpName, JG->LayName},
         .path = PathFromText(drawingFile_),
         .clock = clock,
         .title = PageTitle(JG->ZumenFile, ExeDir / PathFromText(kExchangeFileName)),
         .metres = UnitMetres(),
         .progress = [this](uint64_t done, uint64_t total) {
           window_.Progress(static_cast<int64_t>(done), static_cast<int64_t>(total));
         },
         .drawing = {.view = ViewOfCamera(ViewCamera(), Viewport()),
                     .hidden = hiddenLayers_,
                     .plan = {xmin, ymin, xmax, ymax},
                     .colourTable = JG->RGB,
                     .utf8 = JG->MojiCode}});
  }
  const Text message = SaveMessage(result, drawingFile_);
  if (!message.empty()) window_.ShowMessage(message);
}

}  // namespace vilk
