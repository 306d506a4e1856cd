// File existence and deletion that never throw (a bad name is just "no"),
// and the Esc key.
#include <atomic>
#include <filesystem>
#include <system_error>

#include "platform/Platform.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// A NUL inside the name would silently address a different (shorter) name.
bool UsableName(TextView name) { return !name.empty() && name.find(u'\0') == TextView::npos; }

}  // namespace

bool FileExistsText(TextView name) {
  if (!UsableName(name)) return false;
  try {
    std::error_code ec;
    const auto st = std::filesystem::status(std::filesystem::path(Text(name)), ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
  } catch (...) {
    return false;  // name not representable as a path
  }
}

bool DeleteFileSafe(TextView name) {
  if (!UsableName(name)) return false;
  try {
    const std::filesystem::path p{Text(name)};
    std::error_code ec;
    // Deletes files only, as the name promises; an empty folder stays.
    const auto st = std::filesystem::symlink_status(p, ec);
    if (ec || !std::filesystem::exists(st) || std::filesystem::is_directory(st)) return false;
    return std::filesystem::remove(p, ec) && !ec;
  } catch (...) {
    return false;
  }
}

namespace {

std::atomic<KeyStateFunction> gEscapeKeyState{nullptr};

}  // namespace

bool EscapePressed() {
  const KeyStateFunction keyDown = gEscapeKeyState.load(std::memory_order_relaxed);
  return keyDown != nullptr ? keyDown() : platform::EscapeKeyDown();
}

void SetEscapeKeyState(KeyStateFunction keyDown) {
  gEscapeKeyState.store(keyDown, std::memory_order_relaxed);
}

}  // namespace vilk
