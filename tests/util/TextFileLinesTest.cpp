// ForEachTextLine with an ASCII taker: every line is seen once, in order,
// either taken undecoded or decoded, and the lines are DecodeTextFile's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/TextFile.h"

namespace vilk {
namespace {

// Takes a line when it is all ASCII, as a reader splitting bytes would.
size_t TakeAscii(std::string_view rest, std::vector<Text>& lines) {
  Text line;
  for (size_t i = 0; i < rest.size(); ++i) {
    const auto b = static_cast<unsigned char>(rest[i]);
    if (b == '\r' || b == '\n') {
      lines.push_back(line);
      return i;
    }
    if (b >= 0x80) return std::string_view::npos;
    line.push_back(b);
  }
  lines.push_back(line);
  return rest.size();
}

TEST(TextFileLines, AsciiTakerSeesTheSameLines) {
  const std::string cases[] = {
      "",
      "a",
      "a\r\n",
      "a\rb\nc\r\n",
      "a\n\r",
      "\r\r\r\n\n",
      "ab\r\n\x95\xC7 x\r\ncd\r\xB1\n",
      "\xEF\xBB\xBF" "a\r\n\xE5\xA3\x81\rb\n",
      "\xEF\xBB\xBF",
      std::string("\xFF\xFE" "a\x00\r\x00\n\x00" "b\x00", 10),
  };
  for (const std::string& bytes : cases) {
    const TextFileContent expected = DecodeTextFile(bytes);
    std::vector<Text> lines;
    const bool bom = ForEachTextLine(
        bytes, [&lines](TextView line) { lines.emplace_back(line); },
        [&lines](std::string_view rest) { return TakeAscii(rest, lines); });
    EXPECT_EQ(lines, expected.lines) << bytes;
    EXPECT_EQ(bom, expected.utf8Bom) << bytes;
  }
}

TEST(TextFileLines, TakerClaimingAWrongLengthIsNotBelieved) {
  // A length that does not end at a break (or runs past the text) is
  // refused: the line goes decoded to the other callback instead.
  for (const size_t claim : {size_t{1}, size_t{99}}) {
    std::vector<Text> decoded;
    ForEachTextLine(
        "abc\r\nde", [&decoded](TextView line) { decoded.emplace_back(line); },
        [claim](std::string_view) { return claim; });
    EXPECT_EQ(decoded, (std::vector<Text>{u"abc", u"de"}));
  }
}

}  // namespace
}  // namespace vilk
