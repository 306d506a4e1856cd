#include "export/Collada.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>
#include <utility>

#include "export/CompactDae.h"
#include "export/DaeDocument.h"
#include "export/GlbDocument.h"
#include "export/NumberFormat.h"
#include "export/ColourGroups.h"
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

}  // namespace

LocalDateTime SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  // The program has one thread; localtime's shared buffer is safe here.
  const std::tm* tm = std::localtime(&now);
  if (tm == nullptr) return {};
  return {tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday, tm->tm_hour, tm->tm_min, tm->tm_sec};
}

std::string FormatDaeTime(const LocalDateTime& t) {
  char buf[80];
  const int len = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month,
                                t.day, t.hour, t.minute, t.second);
  return std::string(buf, static_cast<size_t>(std::max(len, 0)));
}

namespace {

// Writes a document with `write` (false with a reason when it cannot) into
// the temporary file beside `path` that replaces it only when complete; the
// one save path of every format. `write` hands its bytes to the sink in
// pieces (a streamed document) or at once (one built in memory).
template <class Write>
SaveResult SaveDocument(const T3DEntData& model, const std::filesystem::path& path, Write&& write) {
  if (model.lnN <= 0 && model.f3N <= 0 && model.f4N <= 0) return {};
  if (model.overBudget) {
    return {
        SaveResult::Status::kFailed,
        u"要素数が上限を超えたため、" + Message(path, u"】は保存出来ませんでした"),
        "the model was cut off at its item budget of " + std::to_string(model.enLimit) + " items"};
  }
  try {
    platform::AtomicFile file(path);
    if (!file.ok()) return Failed(path, file.error());
    const ByteSink sink = [&file](std::string_view bytes) { return file.Write(bytes); };
    std::string error;
    // A refusing sink leaves its reason in the file; the writer's own
    // reasons (a value that is not finite) come back in `error`.
    if (!write(sink, error)) return Failed(path, error.empty() ? file.error() : error);
    if (!file.Commit()) return Failed(path, file.error());
    return {SaveResult::Status::kSaved, Message(path, u"】を保存しました"), {}};
  } catch (const std::bad_alloc&) {
    return Failed(path, "not enough memory for the document");
  } catch (const std::exception& e) {
    return Failed(path, e.what());
  }
}

std::string NotFinite(double scl) {
  return "a coordinate is not a finite number (drawing scale " + std::to_string(scl) + ")";
}

// The document's created and modified times: now, and created carried over
// from an older document at `path`.
std::pair<std::string, std::string> DocumentTimes(const std::filesystem::path& path,
                                                  const LocalClock& clock) {
  std::string now = FormatDaeTime(clock ? clock() : SystemLocalTime());
  std::string created = ReadDaeCreated(path).value_or(now);
  return {std::move(created), std::move(now)};
}

}  // namespace

SaveResult SaveDaeFile(const T3DEntData& model, double scl, TextView decimals,
                       const std::filesystem::path& path, const LocalClock& clock,
                       const WriteProgress& progress) {
  size_t colours = 0;
  // Streamed: the document is never whole in memory.
  SaveResult r = SaveDocument(model, path, [&](const ByteSink& sink, std::string& error) {
    const auto [created, now] = DocumentTimes(path, clock);
    const ColourTable table = GroupByColour(model);
    colours = table.groups.size();
    const WriteStatus status = WriteDaeDocument(
        model, table, scl * 0.001, DecimalsFromText(decimals), created, now, sink, progress);
    if (status == WriteStatus::kNotFinite) error = NotFinite(scl);
    return status == WriteStatus::kDone;
  });
  if (r.status == SaveResult::Status::kSaved) r.colours = colours;
  return r;
}

SaveResult SaveCompactDaeFile(const T3DEntData& model, double scl, TextView decimals,
                              const LayerNames& names, const std::filesystem::path& path,
                              const LocalClock& clock) {
  // Streamed like the default document.
  return SaveDocument(model, path, [&](const ByteSink& sink, std::string& error) {
    const auto [created, now] = DocumentTimes(path, clock);
    const WriteStatus status = WriteCompactDaeDocument(
        model, scl * 0.001, DecimalsFromText(decimals), names, created, now, sink);
    if (status == WriteStatus::kNotFinite) error = NotFinite(scl);
    return status == WriteStatus::kDone;
  });
}

SaveResult SaveGlbFile(const T3DEntData& model, double scl, const LayerNames& names,
                       const std::filesystem::path& path) {
  return SaveDocument(model, path, [&](const ByteSink& sink, std::string& error) {
    std::string doc;
    return BuildGlbDocument(model, scl * 0.001, names, doc, &error) && sink(doc);
  });
}

SaveResult SaveHtmlFile(const T3DEntData& model, double scl, const LayerNames& names,
                        const PageFacts& facts, const std::filesystem::path& path) {
  return SaveDocument(model, path, [&](const ByteSink& sink, std::string& error) {
    std::string doc;
    return BuildHtmlPageDocument(model, scl * 0.001, names, facts, doc, &error) && sink(doc);
  });
}

}  // namespace vilk
