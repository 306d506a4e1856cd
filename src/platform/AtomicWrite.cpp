// Write-then-rename, in portable C++ on top of OpenFile and ReplaceFile, so
// that a failed save never damages an older file of the same name.
#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

#include "platform/Platform.h"

namespace vilk::platform {

namespace {

std::string Describe(const char* what, const std::filesystem::path& p, int err) {
  std::string s = std::string(what) + " \"" + p.string() + "\"";
  if (err != 0) s += ": " + std::generic_category().message(err);
  return s;
}

// ".<name>.tmp-<random>" shows which file it belongs to; a name already near
// the length limit gets the bare ".tmp-<random>".
std::filesystem::path TempNameFor(const std::filesystem::path& target, bool bare,
                                  std::mt19937_64& rng) {
  static const char kHex[] = "0123456789abcdef";
  std::string suffix = ".tmp-";
  uint64_t v = rng();
  for (int k = 0; k < 12; ++k, v >>= 4) suffix.push_back(kHex[v & 15]);
  if (bare) return target.parent_path() / suffix;
  std::filesystem::path name = ".";
  name += target.filename();
  name += suffix;
  return target.parent_path() / name;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& target, std::string_view data,
                     std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (target.empty() || !target.has_filename()) return fail(Describe("not a file name:", target, 0));
  std::error_code ec;
  if (std::filesystem::is_directory(target, ec)) {
    return fail(Describe("cannot replace folder", target, EISDIR));
  }

  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::filesystem::path temp;
  std::FILE* f = nullptr;
  int openErr = 0;
  // "x": never clobber a file that happens to carry the chosen name.
  bool bare = false;
  for (int attempt = 0; attempt < 16 && f == nullptr; ++attempt) {
    temp = TempNameFor(target, bare, rng);
    errno = 0;
    f = OpenFile(temp, "wbx");
    openErr = errno;
    if (f != nullptr || openErr == EEXIST) continue;
    if (openErr == ENAMETOOLONG && !bare) {
      bare = true;
      continue;
    }
    break;
  }
  if (f == nullptr) return fail(Describe("cannot create a file in the folder of", target, openErr));

  errno = 0;
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = std::fflush(f) == 0 && ok;
  int writeErr = errno;
  const bool closed = std::fclose(f) == 0;
  if (ok && !closed) writeErr = errno;
  if (!ok || !closed) {
    std::filesystem::remove(temp, ec);
    return fail(Describe("cannot write", target, writeErr));
  }

  // Keep the permissions of the file being replaced.
  const auto st = std::filesystem::status(target, ec);
  if (!ec && std::filesystem::exists(st)) {
    std::filesystem::permissions(temp, st.permissions(), ec);
  }
  std::string renameError;
  if (!ReplaceFile(temp, target, &renameError)) {
    std::filesystem::remove(temp, ec);
    return fail(renameError);
  }
  return true;
}

}  // namespace vilk::platform
