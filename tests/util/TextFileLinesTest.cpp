// ForEachTextLine with an ASCII taker: every line is seen once, in order,
// either taken undecoded or decoded, and the lines are DecodeTextFile's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/TextFile.h"

namespace vilk {
namespace {

// Takes whole ASCII lines with their breaks, as a reader splitting bytes
// would: up to `most` of them, stopping before a line with a byte above 0x7F.
size_t TakeAscii(std::string_view rest, std::vector<Text>& lines, size_t most) {
  size_t taken = 0;
  Text line;
  for (size_t i = 0; i < rest.size() && most > 0; ++i) {
    const auto b = static_cast<unsigned char>(rest[i]);
    if (b >= 0x80) break;
    const bool last = i + 1 == rest.size();
    if (b != '\r' && b != '\n') {
      line.push_back(b);
      if (!last) continue;
    } else if (b == '\r' && !last && rest[i + 1] == '\n') {
      ++i;
    }
    lines.push_back(line);
    line.clear();
    taken = i + 1;
    --most;
  }
  return taken;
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
      "\xEF\xBB\xBF"
      "a\r\n\xE5\xA3\x81\rb\n",
      "\xEF\xBB\xBF",
      std::string("\xFF\xFE"
                  "a\x00\r\x00\n\x00"
                  "b\x00",
                  10),
  };
  for (const std::string& bytes : cases) {
    const TextFileContent expected = DecodeTextFile(bytes);
    for (const size_t most : {size_t{1}, size_t{1000}}) {
      std::vector<Text> lines;
      const bool bom = ForEachTextLine(
          bytes, [&lines](TextView line) { lines.emplace_back(line); },
          [&lines, most](std::string_view rest) { return TakeAscii(rest, lines, most); });
      EXPECT_EQ(lines, expected.lines) << bytes << " most " << most;
      EXPECT_EQ(bom, expected.utf8Bom) << bytes;
    }
  }
}

TEST(TextFileLines, TakerClaimingAWrongLengthIsNotBelieved) {
  // A count that does not end after a break, splits CR LF or runs past the
  // text is refused: the line goes decoded to the other callback instead.
  for (const size_t claim : {size_t{1}, size_t{4}, size_t{99}, std::string_view::npos}) {
    std::vector<Text> decoded;
    ForEachTextLine(
        "abc\r\nde", [&decoded](TextView line) { decoded.emplace_back(line); },
        [claim](std::string_view) { return claim; });
    EXPECT_EQ(decoded, (std::vector<Text>{u"abc", u"de"}));
  }
}

}  // namespace
}  // namespace vilk
