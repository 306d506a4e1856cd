#pragma once
// Helpers shared by the test suites.
#include <filesystem>
#include <string>

namespace vilk::test {

// Path of a file under the source tree, e.g. SourcePath("examples/house/JWC_TEMP.TXT").
std::filesystem::path SourcePath(const std::string& relative);

// A fresh, empty folder for one test; removed when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& p);
void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes);

}  // namespace vilk::test
