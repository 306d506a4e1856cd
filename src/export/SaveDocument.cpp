#include "export/SaveDocument.h"

#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/AtomicFile.h"
#include "util/TextFile.h"

namespace vilk {

namespace {

Text Message(const std::filesystem::path& path, std::u16string_view tail) {
  Text m = u"ファイル【";
  m += PathText(path);
  m += tail;
  return m;
}

SaveResult Failed(const std::filesystem::path& path, std::string detail) {
  return {SaveResult::Status::kFailed, Message(path, u"】は保存出来ませんでした"),
          std::move(detail)};
}

std::string WriterReason(const WriteStatus& status, double scl) {
  if (status.code == WriteStatus::kNotFinite)
    return "a coordinate is not a finite number (drawing scale " + std::to_string(scl) + ")";
  return status.reason;
}

// What both forms check before anything is written; nullopt: go on.
std::optional<SaveResult> Refused(const T3DEntData& model, const std::filesystem::path& path) {
  // Even an empty part is a part: it says why, not that there is nothing.
  if (model.outOfMemory) {
    return SaveResult{SaveResult::Status::kFailed,
                      u"メモリが足りないため、" + Message(path, u"】は保存出来ませんでした"),
                      "memory ran out while the drawing was converted; the model is only a part of it"};
  }
  if (model.lnN <= 0 && model.f3N <= 0 && model.f4N <= 0) return SaveResult{};
  if (model.overBudget) {
    return SaveResult{
        SaveResult::Status::kFailed,
        u"要素数が上限を超えたため、" + Message(path, u"】は保存出来ませんでした"),
        "the model was cut off at its item budget of " + std::to_string(model.enLimit) + " items"};
  }
  return std::nullopt;
}

SaveResult Saved(const std::filesystem::path& path) {
  return {SaveResult::Status::kSaved, Message(path, u"】を保存しました"), {}};
}

}  // namespace

SaveResult SaveDocument(const T3DEntData& model, double scl, const std::filesystem::path& path,
                        const std::function<WriteStatus(const ByteSink& sink)>& write) {
  if (auto refused = Refused(model, path)) return *refused;
  try {
    platform::AtomicFile file(path);
    if (!file.ok()) return Failed(path, file.error());
    const ByteSink sink = [&file](std::string_view bytes) { return file.Write(bytes); };
    // A refusing sink leaves its reason in the file.
    const WriteStatus status = write(sink);
    if (status.code == WriteStatus::kSinkFailed) return Failed(path, file.error());
    if (status.code != WriteStatus::kDone) return Failed(path, WriterReason(status, scl));
    if (!file.Commit()) return Failed(path, file.error());
    return Saved(path);
  } catch (const std::bad_alloc&) {
    return Failed(path, "not enough memory for the document");
  } catch (const std::exception& e) {
    return Failed(path, e.what());
  }
}

SaveResult SaveDocumentPair(
    const T3DEntData& model, double scl, const std::filesystem::path& path,
    const std::filesystem::path& companion,
    const std::function<WriteStatus(const ByteSink& sink, const ByteSink& companion)>& write) {
  if (auto refused = Refused(model, path)) return *refused;
  try {
    platform::AtomicFile file(path);
    if (!file.ok()) return Failed(path, file.error());
    platform::AtomicFile other(companion);
    if (!other.ok()) return Failed(path, other.error());
    const ByteSink sink = [&file](std::string_view bytes) { return file.Write(bytes); };
    const ByteSink other_sink = [&other](std::string_view bytes) { return other.Write(bytes); };
    const WriteStatus status = write(sink, other_sink);
    if (status.code == WriteStatus::kSinkFailed)
      return Failed(path, file.ok() ? other.error() : file.error());
    if (status.code != WriteStatus::kDone) return Failed(path, WriterReason(status, scl));
    // The companion goes first: the main file names it.
    if (!platform::CommitTogether(other, file))
      return Failed(path, other.ok() ? file.error() : other.error());
    return Saved(path);
  } catch (const std::bad_alloc&) {
    return Failed(path, "not enough memory for the document");
  } catch (const std::exception& e) {
    return Failed(path, e.what());
  }
}

}  // namespace vilk
