// The HTML page: the template's fields filled in (title, facts, the .glb as
// base64) and the title taken from the drawing. The page in a browser is
// checked by check_page_consumers.sh.
#include <gtest/gtest.h>

#include <string>

#include "export/GlbDocument.h"
#include "export/GlbMeshopt.h"
#include "export/HtmlPage.h"

namespace vilk {
namespace {

// The text between `open` and the next "<" after it.
std::string Between(const std::string& page, const std::string& open) {
  const size_t at = page.find(open);
  if (at == std::string::npos) return "(missing)";
  const size_t from = at + open.size();
  return page.substr(from, page.find('<', from) - from);
}

std::string Base64Decoded(const std::string& text) {
  const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t v = 0;
  int bits = 0;
  for (const char c : text) {
    if (c == '=') break;
    v = (v << 6) | static_cast<uint32_t>(digits.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((v >> bits) & 255);
    }
  }
  return out;
}

TEST(HtmlPage, FillsTitleFactsAndTheGlbIntoTheTemplate) {
  T3DEntData m;
  m.AddFace3(255, 0, 0, 0, 0, 0, 1000, 0, 0, 0, 1000, 0);
  m.AddLine(0, 0, 255, 0, 0, 0, 0, 0, 2400);
  const PageFacts facts = ModelPageFacts(m, "a<b & \"c\"</script>");
  EXPECT_EQ(facts.lines, 1u);
  EXPECT_EQ(facts.triangles, 1u);
  EXPECT_EQ(facts.quadrilaterals, 0u);
  std::string page;
  ASSERT_TRUE(BuildHtmlPageDocument(m, 0.1, {}, facts, page, nullptr));
  std::string glb, small;
  ASSERT_TRUE(BuildGlbDocument(m, 0.1, {}, glb, nullptr));
  ASSERT_TRUE(CompressGlbMeshopt(glb, small, nullptr));

  EXPECT_EQ(page.find("@@VILK_"), std::string::npos);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_EQ(Between(page, "<title>"), "a&lt;b &amp; \"c\"&lt;/script&gt;");
  // No "<" inside the JSON, so nothing in it can end its <script> element.
  EXPECT_EQ(Between(page, "<script id=\"facts\" type=\"application/json\">"),
            "{\"title\":\"a\\u003cb & \\\"c\\\"\\u003c/script>\",\"lines\":1,\"triangles\":1,"
            "\"quadrilaterals\":0}");
  EXPECT_EQ(Base64Decoded(Between(page, "<script id=\"model\" type=\"application/octet-stream\">")),
            small);
  // three.js with its licence and its meshopt decoder, and nothing fetched
  // from elsewhere.
  EXPECT_NE(page.find("Copyright © 2010-2024 three.js authors"), std::string::npos);
  EXPECT_NE(page.find("var MeshoptDecoder = "), std::string::npos);
  EXPECT_EQ(page.find(" src="), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
}

TEST(HtmlPage, TheSiteInTheFactsWhenGiven) {
  std::string page;
  BuildHtmlPage("x", {.title = "t", .site = PageSite{-33.865, 151.2094}}, page);
  EXPECT_EQ(Between(page, "<script id=\"facts\" type=\"application/json\">"),
            "{\"title\":\"t\",\"lines\":0,\"triangles\":0,\"quadrilaterals\":0,"
            "\"site\":[-33.865,151.2094]}");
}

TEST(HtmlPage, Base64OfEveryTailLength) {
  // 0, 1 and 2 bytes beyond a whole group of three.
  for (const std::string& bytes :
       {std::string("abc"), std::string("abcd"), std::string("ab\xFF\0e", 5)}) {
    std::string page;
    BuildHtmlPage(bytes, {}, page);
    const std::string text = Between(page, "type=\"application/octet-stream\">");
    EXPECT_EQ(text.size() % 4, 0u) << text;
    EXPECT_EQ(Base64Decoded(text), bytes) << text;
  }
}

// The base64 is made a few megabytes at a time: the pieces join into the
// one text of the whole model.
TEST(HtmlPage, Base64AcrossPieces) {
  std::string bytes(size_t{7} << 20, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  bytes += "xy";
  std::string page;
  size_t pieces = 0;
  ASSERT_TRUE(WriteHtmlPage(bytes, {}, [&](std::string_view piece) {
    page += piece;
    ++pieces;
    return true;
  }));
  EXPECT_GT(pieces, 3u);
  EXPECT_EQ(Base64Decoded(Between(page, "type=\"application/octet-stream\">")), bytes);
  // A sink that refuses stops the writing.
  EXPECT_FALSE(WriteHtmlPage(bytes, {}, [](std::string_view) { return false; }));
}

TEST(PageTitle, TheDrawingsFileNameElseTheInputsName) {
  EXPECT_EQ(PageTitle(u"C:\\jww\\work\\木造2階建て住宅.jww", "JWC_TEMP.TXT"),
            "木造2階建て住宅.jww");
  EXPECT_EQ(PageTitle(u"plan.jww", "x/JWC_TEMP.TXT"), "plan.jww");
  EXPECT_EQ(PageTitle(u"", std::filesystem::path("dir") / "JWC_TEMP.TXT"), "JWC_TEMP.TXT");
  EXPECT_EQ(PageTitle(u"C:\\jww\\", "in.txt"), "in.txt");
}

}  // namespace
}  // namespace vilk
