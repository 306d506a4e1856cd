#include "cli/Diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/Platform.h"

namespace vilk::cli {

std::string UnreadableReason(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found || ec == std::errc::no_such_file_or_directory ||
      ec == std::errc::not_a_directory)
    return "no such file";
  if (st.type() == fs::file_type::directory) return "is a folder";
  errno = 0;
  if (std::FILE* f = platform::OpenFile(path, "rb")) {
    std::fclose(f);
    return "read error";
  }
  const int err = errno;
  if (err == EACCES || err == EPERM) return "permission denied";
  if (err == 0) return ec ? ec.message() : "cannot open";
  return std::generic_category().message(err);
}

double ModelHeightMetres(const T3DEntData& model, double scl) {
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  const auto take = [&](const T3DPoint& p) {
    low = std::min(low, p.z);
    high = std::max(high, p.z);
  };
  for (int32_t i = 0; i < model.lnN; ++i) {
    take(model.ln[i].p1);
    take(model.ln[i].p2);
  }
  for (int32_t i = 0; i < model.f3N; ++i) {
    take(model.f3[i].p1);
    take(model.f3[i].p2);
    take(model.f3[i].p3);
  }
  for (int32_t i = 0; i < model.f4N; ++i) {
    take(model.f4[i].p1);
    take(model.f4[i].p2);
    take(model.f4[i].p3);
    take(model.f4[i].p4);
  }
  return high >= low ? (high - low) * (scl * 0.001) : 0.0;
}

std::optional<std::string> MillimetreHint(const T3DEntData& model, double scl, bool metres) {
  if (!metres) return std::nullopt;
  const double height = ModelHeightMetres(model, scl);
  if (!(height > 1000.0)) return std::nullopt;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", height);
  return std::string("the model is ") + buf +
         " m tall: its heights look like millimetres; convert with --unit mm";
}

}  // namespace vilk::cli
