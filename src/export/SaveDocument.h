#pragma once
// The one save path of every output: the model's checks, the temporary file
// that replaces the target only when complete, and the result the window
// shows and the command line prints.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "export/ByteSink.h"
#include "model/T3DEntData.h"
#include "util/Text.h"

namespace vilk {

struct SaveResult {
  enum class Status { kSaved, kNothing, kFailed };
  Status status = Status::kNothing;
  // The message to show: "ファイル【path】を保存しました" or
  // "ファイル【path】は保存出来ませんでした" (with the reason in front for a
  // model over its budget); empty for kNothing.
  Text message;
  // Why a save failed, in plain words (for the command line); else empty.
  std::string detail;
  // Colours (effects) of a saved default COLLADA document, counted on the
  // way; 0 otherwise.
  size_t colours = 0;
  // A remark on a saved document for the command line (a drawing in which
  // nothing is visible), else empty.
  std::string note{};
};

// Writes the document of `write` to `path`. A model that ran out of memory
// (outOfMemory), even an empty one, writes nothing and returns kFailed with
// "メモリが足りないため、ファイル【path】は保存出来ませんでした". A model without
// lines, triangles and quadrilaterals writes nothing and returns kNothing. A model
// cut off at its item budget (overBudget) lacks part of the drawing: it
// writes nothing and returns kFailed with
// "要素数が上限を超えたため、ファイル【path】は保存出来ませんでした".
// Otherwise `write` hands the document to the sink, in pieces or at once,
// and it goes to a temporary file in the folder of `path`
// (platform::AtomicFile) that replaces `path` only when complete: on any
// failure (folder not writable, disk full, `path` a folder, the writer's
// own reason; a coordinate that is not finite is named with the drawing
// scale `scl`) an older file at `path` is left untouched, nothing else
// remains, and kFailed comes back with the message. Never throws.
SaveResult SaveDocument(const T3DEntData& model, double scl, const std::filesystem::path& path,
                        const std::function<WriteStatus(const ByteSink& sink)>& write);

// The same for a document of two files (an .obj and its .mtl): `write`
// hands each its bytes, and either both replace their targets or neither
// does (platform::CommitTogether); the messages name `path`.
SaveResult SaveDocumentPair(
    const T3DEntData& model, double scl, const std::filesystem::path& path,
    const std::filesystem::path& companion,
    const std::function<WriteStatus(const ByteSink& sink, const ByteSink& companion)>& write);

}  // namespace vilk
