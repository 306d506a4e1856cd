// Inputs that once broke the reader, the conversion or the COLLADA writer
// (as an exchange file, or as the older document a save replaces), kept as
// files in exchange/ and run through the fuzz targets' checks; and
// the checks themselves, so a check that accepts anything cannot hide a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Properties.h"
#include "support/TestSupport.h"

namespace vilk::test {
namespace {

std::vector<std::filesystem::path> FilesIn(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(SourcePath(folder))) {
    if (e.is_regular_file()) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(Regression, EveryExchangeFixtureKeepsEveryProperty) {
  auto files = FilesIn("tests/regressions/exchange");
  files.push_back(SourcePath("examples/house/JWC_TEMP.TXT"));
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    const std::string bytes = ReadFileBytes(f);
    TempDir dir;
    EXPECT_EQ(fuzz::CheckExchangeInput(bytes), "");
    EXPECT_EQ(fuzz::CheckPipelineInput(bytes, dir.path()), "");
    EXPECT_EQ(fuzz::CheckCarriedCreated(bytes, dir.path()), "");
  }
}

TEST(Regression, DaeCheckAcceptsAWellFormedDocument) {
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<COLLADA a=\"1\">\r\n"
      "<!-- x -->\r\n<float_array id=\"p\" count=\"3\">0 -1.5 1e3</float_array>\r\n"
      "<p>0 1 2</p><color>0.5 1 0 1</color><input x='y' />\r\n<b>&amp; "
      "\xE5\x9B\xB3</b>\r\n</COLLADA>\r\n";
  EXPECT_EQ(fuzz::CheckDaeText(doc), "");
}

TEST(Regression, DaeCheckRejectsBrokenDocuments) {
  struct Case {
    const char* doc;
    const char* failure;
  };
  const Case cases[] = {
      {"<a><b></a>", "</a> closes <b>"},
      {"<a><b>", "<b> never closed"},
      {"<a></a><a></a>", "a second root element <a>"},
      {"<a>", "<a> never closed"},
      {"</a>", "</a> closes nothing"},
      {"x<a/>", "text outside the root element"},
      {"<a><p>0 nan 1</p></a>", "<p> holds \"nan\", not a finite number"},
      {"<a><color>1 inf</color></a>", "<color> holds \"inf\", not a finite number"},
      {"<a><p>1,5</p></a>", "<p> holds \"1,5\", not a finite number"},
      {"<a><float_array count=\"2\">1 2 3</float_array></a>",
       "<float_array> says count=\"2\" but holds 3 numbers"},
      {"<a b=1/>", "attribute b is not quoted"},
      {"<a>&</a>", "unescaped \"&\" in text"},
      {"<a>\xFF</a>", "byte 3 is not UTF-8"},
      {"<a><b</a>", "\"<\" inside a tag"},
      {"", "no root element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(fuzz::CheckDaeText(c.doc), c.failure);
  }
}

}  // namespace
}  // namespace vilk::test
