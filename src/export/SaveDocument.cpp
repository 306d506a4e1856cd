/*
 * Runs a caller's writer against temporary files and turns each outcome into a SaveResult. The
 * model is checked first, so a refused one opens no file. The writer then fills the file through a
 * sink, and only a commit after kDone replaces the target. Every earlier return leaves the file
 * uncommitted. The pair form follows the same steps with two files and one joint commit.
 */
#include "export/SaveDocument.h"

#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/AtomicFile.h"

namespace vilk {

namespace {

using platform::FileFailure;
using platform::FileProblem;
using platform::FileStep;

SaveResult Failed(SaveResult::Why why) {
  SaveResult r;
  r.status = SaveResult::Status::kFailed;
  r.why = why;
  return r;
}

SaveResult FileFailed(FileFailure failure) {
  SaveResult r = Failed(SaveResult::Why::kFile);
  r.file = std::move(failure);
  return r;
}

// What both forms check before anything is written; nullopt: go on.
std::optional<SaveResult> Refused(const T3DEntData& model) {
  // Even an empty part is a part: it says why, not that there is nothing.
  if (model.outOfMemory) return Failed(SaveResult::Why::kOutOfMemory);
  // A default SaveResult is kNothing. This test comes before the budget test, so a model that has
  // no items is reported as nothing to save even when overBudget is set.
  if (model.lnN <= 0 && model.f3N <= 0 && model.f4N <= 0) return SaveResult{};
  if (model.overBudget) return Failed(SaveResult::Why::kOverBudget);
  return std::nullopt;
}

// The result of a writer that did not finish.
SaveResult WriterFailed(const WriteStatus& status) {
  // Callers have already dealt with kDone and kSinkFailed, so any code other than kNotFinite is
  // taken as the format's refusal with its reason.
  if (status.code == WriteStatus::kNotFinite) return Failed(SaveResult::Why::kNotFinite);
  SaveResult r = Failed(SaveResult::Why::kRefused);
  r.refusal = status.reason;
  return r;
}

SaveResult Saved() {
  SaveResult saved;
  saved.status = SaveResult::Status::kSaved;
  return saved;
}

}  // namespace

FileProblem OutputRefusal(const std::filesystem::path& output, const std::filesystem::path& input) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An error here, as for an output that does not exist yet, counts as not the same file and the
  // check goes on.
  if (!input.empty() && fs::equivalent(output, input, ec) && !ec) return FileProblem::kSameAsInput;
  const fs::file_status st = fs::status(output, ec);
  // A path whose status cannot be read passes too; the save itself then reports what is wrong with
  // it.
  if (ec || !fs::exists(st) || fs::is_regular_file(st) || fs::is_directory(st))
    return FileProblem::kNone;
  return FileProblem::kNotRegular;
}

SaveResult SaveDocument(const T3DEntData& model, const std::filesystem::path& path,
                        const std::function<WriteStatus(const ByteSink& sink)>& write) {
  if (auto refused = Refused(model)) return *refused;
  try {
    platform::AtomicFile file(path);
    if (!file.ok()) return FileFailed(file.failure());
    const ByteSink sink = [&file](std::string_view bytes) { return file.Write(bytes); };
    // A refusing sink leaves its reason in the file.
    const WriteStatus status = write(sink);
    if (status.code == WriteStatus::kSinkFailed) return FileFailed(file.failure());
    if (status.code != WriteStatus::kDone) return WriterFailed(status);
    if (!file.Commit()) return FileFailed(file.failure());
    return Saved();
  } catch (const std::bad_alloc&) {
    // Memory that runs out during the writing is reported as kFile with kNoMemory; kOutOfMemory is
    // kept for the model.
    return FileFailed({FileProblem::kNoMemory, FileStep::kWrite, path, {}});
  } catch (const std::exception& e) {
    return FileFailed({FileProblem::kOther, FileStep::kWrite, path, e.what()});
  }
}

SaveResult SaveDocumentPair(
    const T3DEntData& model, const std::filesystem::path& path,
    const std::filesystem::path& companion,
    const std::function<WriteStatus(const ByteSink& sink, const ByteSink& companion)>& write) {
  if (auto refused = Refused(model)) return *refused;
  try {
    platform::AtomicFile file(path);
    if (!file.ok()) return FileFailed(file.failure());
    // Both files are opened before the writer runs, so a companion that cannot be created stops
    // the save with neither target replaced.
    platform::AtomicFile other(companion);
    if (!other.ok()) return FileFailed(other.failure());
    const ByteSink sink = [&file](std::string_view bytes) { return file.Write(bytes); };
    const ByteSink other_sink = [&other](std::string_view bytes) { return other.Write(bytes); };
    const WriteStatus status = write(sink, other_sink);
    // The status does not tell which sink failed, so the files are asked: if the main one is still
    // ok, the companion has the reason.
    if (status.code == WriteStatus::kSinkFailed)
      return FileFailed(file.ok() ? other.failure() : file.failure());
    if (status.code != WriteStatus::kDone) return WriterFailed(status);
    // The companion goes first: the main file names it.
    if (!platform::CommitTogether(other, file))
      return FileFailed(other.ok() ? file.failure() : other.failure());
    return Saved();
  } catch (const std::bad_alloc&) {
    return FileFailed({FileProblem::kNoMemory, FileStep::kWrite, path, {}});
  } catch (const std::exception& e) {
    return FileFailed({FileProblem::kOther, FileStep::kWrite, path, e.what()});
  }
}

}  // namespace vilk
