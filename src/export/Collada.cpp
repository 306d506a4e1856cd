#include "export/Collada.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>

#include "export/DaeDocument.h"
#include "export/NumberFormat.h"
#include "platform/Platform.h"
#include "util/TextFile.h"

namespace vilk {

namespace {

Text Message(const std::filesystem::path& path, std::u16string_view tail) {
  Text m = u"ファイル【";
  m += PathText(path);
  m += tail;
  return m;
}

DaeSaveResult Failed(const std::filesystem::path& path, std::string detail) {
  return {DaeSaveResult::Status::kFailed, Message(path, u"】は保存出来ませんでした"),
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

DaeSaveResult SaveDaeFile(const T3DEntData& model, double scl, TextView decimals,
                          const std::filesystem::path& path, const LocalClock& clock) {
  if (model.lnN <= 0 && model.f3N <= 0 && model.f4N <= 0) return {};
  if (model.overBudget) {
    return {DaeSaveResult::Status::kFailed,
            u"要素数が上限を超えたため、" + Message(path, u"】は保存出来ませんでした"),
            "the model was cut off at its item budget of " + std::to_string(model.enLimit) +
                " items"};
  }
  try {
    const std::string now = FormatDaeTime(clock ? clock() : SystemLocalTime());
    const std::string created = ReadDaeCreated(path).value_or(now);
    const double q = scl * 0.001;
    std::string doc;
    if (!BuildDaeDocument(model, q, DecimalsFromText(decimals), created, now, doc))
      return Failed(
          path, "a coordinate is not a finite number (drawing scale " + std::to_string(scl) + ")");
    std::string error;
    if (!platform::WriteFileAtomic(path, doc, &error)) return Failed(path, error);
    return {DaeSaveResult::Status::kSaved, Message(path, u"】を保存しました"), {}};
  } catch (const std::bad_alloc&) {
    return Failed(path, "not enough memory for the document");
  } catch (const std::exception& e) {
    return Failed(path, e.what());
  }
}

}  // namespace vilk
