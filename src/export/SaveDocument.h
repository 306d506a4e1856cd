#pragma once
// The one save path of every output: the model's checks, the temporary file
// that replaces the target only when complete, and the result the window
// and the command line each put into their own words.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "export/ByteSink.h"
#include "model/T3DEntData.h"
#include "platform/FileFailure.h"

namespace vilk {

struct SaveResult {
  enum class Status { kSaved, kNothing, kFailed };
  // Why a save failed (kFailed); kNone otherwise.
  enum class Why : uint8_t {
    kNone,
    kOverBudget,   // the model was cut off at its item budget
    kOutOfMemory,  // memory ran out while the drawing was read or converted
    kNotFinite,    // a coordinate is not a finite double at the drawing scale
    kRefused,      // a limit of the format; `refusal` names it
    kFile,         // the file could not be written; `file` says why
    kNoPicture,    // a picture of the view was asked for and none was drawn
  };
  Status status = Status::kNothing;
  Why why = Why::kNone;
  platform::FileFailure file;
  // The writer's own words for kRefused (a limit of the format), else empty.
  std::string refusal;
  // Colours (effects) of a saved default COLLADA document, counted on the
  // way; 0 otherwise.
  size_t colours = 0;
  // A remark on a saved document for the command line (a drawing in which
  // nothing is visible), else empty.
  std::string note{};
};

// Why `output` must not be written at all, before any work: it is the file
// `input` the drawing was read from (the same file after links:
// kSameAsInput), or it exists and is not a regular file or folder (a FIFO,
// a device, also behind a link: kNotRegular). kNone when it may be written
// (a folder is refused by the save itself).
platform::FileProblem OutputRefusal(const std::filesystem::path& output,
                                    const std::filesystem::path& input);

// Writes the document of `write` to `path`. A model that ran out of memory
// (outOfMemory), even an empty one, writes nothing and fails with
// kOutOfMemory. A model without lines, triangles and quadrilaterals writes
// nothing and returns kNothing. A model cut off at its item budget
// (overBudget) lacks part of the drawing: it writes nothing and fails with
// kOverBudget. Otherwise `write` hands the document to the sink, in pieces
// or at once, and it goes to a temporary file in the folder of `path`
// (platform::AtomicFile) that replaces `path` only when complete: on any
// failure (folder not writable, disk full, `path` a folder or no regular
// file, the writer's own reason) an older file at `path` is left
// untouched, nothing else remains, and kFailed comes back with the reason.
// Never throws.
SaveResult SaveDocument(const T3DEntData& model, const std::filesystem::path& path,
                        const std::function<WriteStatus(const ByteSink& sink)>& write);

// The same for a document of two files (an .obj and its .mtl): `write`
// hands each its bytes, and either both replace their targets or neither
// does (platform::CommitTogether); a failure names the file that failed.
SaveResult SaveDocumentPair(
    const T3DEntData& model, const std::filesystem::path& path,
    const std::filesystem::path& companion,
    const std::function<WriteStatus(const ByteSink& sink, const ByteSink& companion)>& write);

}  // namespace vilk
