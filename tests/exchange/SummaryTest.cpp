/*
 * Pins the text SummarizeDataSet builds from a default data set and from one fed exchange lines,
 * and checks EntListName at both ends of its range, where 0 and 16 give an empty string.
 */
#include <gtest/gtest.h>

#include "ReadLines.h"
#include "exchange/Summary.h"

namespace vilk {
namespace {

TEST(Summary, EmptyDataSet) {
  TJGdata jg;
  EXPECT_EQ(SummarizeDataSet(jg), "scale 1/1\nencoding CP932\nentities 0\n");
}

TEST(Summary, ScalesBelowOneAreShownAsTheirInverse) {
  const struct {
    const char* scales;
    const char* line;
  } cases[] = {{"hs 1 250 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "scale 1/250\n"},
               {"hs 1 0.5 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "scale 2/1\n"},
               {"hs 1 1.5 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "scale 1/1.5\n"},
               {"hs 1 0 1 1 1 1 1 1 1 1 1 1 1 1 1 1", "scale 0\n"}};
  for (const auto& c : cases) {
    TJGdata jg;
    // Only the second scale varies, and lg1 selects the layer group it belongs to; 0.5 shows as 1
    // / 0.5, so "2/1". Key 18 is 1 * 16 + 2, for group 1 and layer 2.
    test::ReadLines(jg, {c.scales, "lg1", "lgn#lv3000,3階", "ly2", "lyn壁"});
    const std::string s = SummarizeDataSet(jg);
    EXPECT_EQ(s.substr(0, s.find('\n') + 1), c.line);
    EXPECT_NE(s.find("layer group 1 \"#lv3000,3階\"\n"), std::string::npos);
    EXPECT_NE(s.find("layer 1/2 (key 18) \"壁\"\n"), std::string::npos);
  }
}

TEST(Summary, ReportsUtf8) {
  TJGdata jg;
  jg.MojiCode = true;
  EXPECT_NE(SummarizeDataSet(jg).find("encoding UTF-8\n"), std::string::npos);
}

TEST(Summary, ListNames) {
  EXPECT_STREQ(EntListName(1), "EntLine");
  EXPECT_STREQ(EntListName(15), "EntSldG");
  EXPECT_STREQ(EntListName(0), "");
  EXPECT_STREQ(EntListName(16), "");
}

}  // namespace
}  // namespace vilk
