#pragma once
// A private folder for targets that must go through real files.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace vilk::fuzz {

// One folder per process, so parallel runs never share a file; removed when
// the run ends normally.
inline const std::filesystem::path& Scratch() {
  struct Folder {
    Folder()
        : path(std::filesystem::temp_directory_path() / ("vilk-fuzz-" + std::to_string(getpid()))) {
      std::filesystem::create_directories(path);
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::filesystem::path path;
  };
  static const Folder folder;
  return folder.path;
}

}  // namespace vilk::fuzz
