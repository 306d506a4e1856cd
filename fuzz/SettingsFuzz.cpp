// The settings-file reader, through a real file beside a stand-in executable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/Require.h"
#include "fuzz/SettingsProperties.h"

namespace {

// One scratch folder per process, so parallel runs never share a file;
// removed when the run ends normally.
struct ScratchFolder {
  ScratchFolder()
      : path(std::filesystem::temp_directory_path() /
             ("vilk-fuzz-settings-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::filesystem::path path;
};

const std::filesystem::path& Scratch() {
  static const ScratchFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > vilk::fuzz::kMaxInput) return -1;
  vilk::fuzz::Require(
      vilk::fuzz::CheckSettingsInput({reinterpret_cast<const char*>(data), size}, Scratch()));
  return 0;
}
