// Settings files that once broke the window's start-up or did not survive a
// close and a second start, kept in inputs/ and run through the settings
// fuzz target's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/SettingsProperties.h"
#include "support/TestSupport.h"

namespace vilk::test {
namespace {

TEST(SettingsRegression, EveryInputKeepsEveryProperty) {
  std::vector<std::filesystem::path> files;
  for (const auto& e :
       std::filesystem::directory_iterator(SourcePath("tests/regressions/settings/inputs"))) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    TempDir dir;
    EXPECT_EQ(fuzz::CheckSettingsInput(ReadFileBytes(f), dir.path()), "");
  }
}

}  // namespace
}  // namespace vilk::test
