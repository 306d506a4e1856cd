#pragma once
// The COLLADA 1.4.1 writer: the whole model as one document, one effect,
// material and mesh geometry per colour, coordinates in metres at full size.
// The window and the command line share it; neither the clock nor the
// message box is known here: the time comes in through `clock`, the text to
// show goes out in the result.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "export/DaeDocument.h"
#include "export/HtmlPage.h"
#include "export/LayerGroups.h"
#include "model/T3DEntData.h"
#include "util/Text.h"

namespace vilk {

struct LocalDateTime {
  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
using LocalClock = std::function<LocalDateTime()>;

// The local date and time of the machine.
LocalDateTime SystemLocalTime();

// "yyyy-mm-ddThh:mm:ssZ": the local time as it stands (not converted to UTC).
std::string FormatDaeTime(const LocalDateTime& t);

struct SaveResult {
  enum class Status { kSaved, kNothing, kFailed };
  Status status = Status::kNothing;
  // The message to show: "ファイル【path】を保存しました" or
  // "ファイル【path】は保存出来ませんでした" (with the reason in front for a
  // model over its budget); empty for kNothing.
  Text message;
  // Why a save failed, in plain words (for the command line); else empty.
  std::string detail;
  // Colours (effects) of the saved document; 0 unless saved.
  size_t colours = 0;
};

// Writes `model` to `path` as one COLLADA document.
// - scl: drawing scale (100 for 1:100); coordinates are multiplied by
//   scl * 0.001 to give metres at full size.
// - decimals: the text typed for the number of decimals (DecimalsFromText).
// - clock: called once for the created and modified times; `created` is
//   carried over from an older document at `path` when it has one.
// A model without lines, triangles and quadrilaterals writes nothing and
// returns kNothing. A model cut off at its item budget (overBudget) lacks
// part of the drawing: it writes nothing and returns kFailed with
// "要素数が上限を超えたため、ファイル【path】は保存出来ませんでした". The document goes to a
// temporary file in the folder of `path` that replaces `path` only when complete: on any failure
// (folder not writable, disk full, `path` a folder, a value that is not finite) an older file at
// `path` is left untouched, nothing else remains, and kFailed comes back with the message. The
// document is streamed into the temporary file (platform::AtomicFile), never held whole in memory;
// `progress`, when given, hears how far the writing is (WriteProgress). Never throws.
SaveResult SaveDaeFile(const T3DEntData& model, double scl, TextView decimals,
                       const std::filesystem::path& path, const LocalClock& clock,
                       const WriteProgress& progress = {});

// The same model, scale, messages and atomic replacement as SaveDaeFile,
// written as the compact COLLADA document of BuildCompactDaeDocument
// (layers as nodes named after `names`).
SaveResult SaveCompactDaeFile(const T3DEntData& model, double scl, TextView decimals,
                              const LayerNames& names, const std::filesystem::path& path,
                              const LocalClock& clock);

// The same, written as the glTF 2.0 binary of BuildGlbDocument; no decimals
// (32-bit floats) and no times.
SaveResult SaveGlbFile(const T3DEntData& model, double scl, const LayerNames& names,
                       const std::filesystem::path& path);

// The same, written as the web page of BuildHtmlPageDocument (the .glb and
// its viewer in one HTML file) with the title and counts of `facts`.
SaveResult SaveHtmlFile(const T3DEntData& model, double scl, const LayerNames& names,
                        const PageFacts& facts, const std::filesystem::path& path);

}  // namespace vilk
