// The reader's shortcuts for plain ASCII lines and plain decimals must read
// exactly what the general path reads: field by field, number by number, and
// whole files entity by entity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "exchange/DataSetDump.h"
#include "exchange/JwwGaibu.h"
#include "support/TestSupport.h"
#include "util/MyFunc.h"
#include "util/TextFile.h"

namespace vilk {
namespace {

// Compares the stored bits, because == would treat 0 and -0 as equal and would never accept two
// NaNs.
bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ReaderBytes, FieldToRealReadsAsTextToReal) {
  // Up to 15 digits always fit a double exactly as an integer; 9007199254740993 is 2^53 + 1 and
  // does not. The rest are incomplete, malformed or foreign forms, where the result must still be
  // that of the general conversion.
  const char16_t* const fixed[] = {u"0",
                                   u"-0",
                                   u"+5",
                                   u"5.",
                                   u".5",
                                   u"-.5",
                                   u"12.0001",
                                   u"-300",
                                   u"0.1",
                                   u"0.3",
                                   u"123456789012345",
                                   u"1234567890123456",
                                   u"999999999999999",
                                   u"9007199254740993",
                                   u"00000000000000001",
                                   u"0.000000000000001",
                                   u"0.0000000000000001",
                                   u"1e5",
                                   u"1.5E-3",
                                   u"1e400",
                                   u"",
                                   u"-",
                                   u"+",
                                   u".",
                                   u"-.",
                                   u"1.2.3",
                                   u"12a",
                                   u" 5",
                                   u"5 ",
                                   u"0x10",
                                   u"inf",
                                   u"nan",
                                   u"--1",
                                   u"1,5",
                                   u"\uFF11",
                                   u"179769313486231570000000000000000000000"};
  for (const char16_t* s : fixed) {
    EXPECT_TRUE(SameBits(FieldToReal(s), TextToReal(s))) << ToUtf8(s);
  }
  // Random decimals around the 15-digit border, with and without a point.
  std::mt19937_64 rng(7);
  // The fixed seed, and plain remainders instead of library distributions, give the same numbers
  // on every platform, so a failure can be repeated.
  for (int i = 0; i < 200000; ++i) {
    Text s;
    if (rng() % 4 == 0) s += rng() % 2 ? u'-' : u'+';
    const int digits = 1 + static_cast<int>(rng() % 18);
    // Ranges from -1 to digits. With 3 digits, -1 means no point, 0 a leading one, 1 and 2 one
    // inside, and 3 a trailing one added after the loop.
    const int point = static_cast<int>(rng() % static_cast<uint64_t>(digits + 2)) - 1;
    for (int d = 0; d < digits; ++d) {
      if (d == point) s += u'.';
      s += static_cast<char16_t>(u'0' + rng() % 10);
    }
    if (point == digits) s += u'.';
    ASSERT_TRUE(SameBits(FieldToReal(s), TextToReal(s))) << ToUtf8(s);
    // The overload for bytes is held to the same reference as the one for text.
    ASSERT_TRUE(SameBits(FieldToReal(ToUtf8(s)), TextToReal(s))) << ToUtf8(s);
  }
}

// Numbers read in place, sixteen bytes at a time where the buffer allows
// (and not in its first bytes): bit for bit what the general conversion
// reads, for random decimals of every length, points anywhere and signs.
TEST(ReaderBytes, InPlaceNumbersReadAsTextToReal) {
  std::mt19937_64 rng(11);
  std::string text;
  for (int line = 0; line < 20000; ++line) {
    for (int k = 0; k < 4; ++k) {
      std::string s;
      if (rng() % 4 == 0) s += rng() % 2 ? '-' : '+';
      // Zero digits are allowed, so a field can be empty, a bare sign or a lone point.
      const int digits = static_cast<int>(rng() % 18);
      const int point = static_cast<int>(rng() % static_cast<uint64_t>(digits + 3)) - 1;
      for (int d = 0; d < digits; ++d) {
        if (d == point) s += '.';
        s += static_cast<char>('0' + rng() % 10);
      }
      // The point can be drawn as digits or digits + 1, and both put it at the end.
      if (point >= digits) s += '.';
      if (rng() % 50 == 0) s += "x.";  // not a number: the general way
      // Four numbers to a line. An empty one merges with the blanks around it, which is why the
      // check below goes by f.Count() and not by four.
      text += s + (k < 3 ? " " : "\r\n");
    }
  }
  TByteFields f;
  size_t at = 0;
  while (at < text.size()) {
    // All lines lie in one buffer and are split where they stand. The second argument tells how
    // far into the buffer the line starts, so the first lines cover the small offsets and the
    // later ones the usual case.
    const size_t length = f.Split(std::string_view(text).substr(at), at);
    ASSERT_NE(length, std::string_view::npos);
    for (int32_t i = 0; i < f.Count(); ++i) {
      // Real converts by field index, while the reference needs a copy of the field widened to
      // text.
      const std::string field(f[i]);
      ASSERT_TRUE(SameBits(f.Real(i), TextToReal(FromUtf8(field)))) << field;
    }
    // The returned length leaves out the line break, and every line here ends in two bytes, CR and
    // LF.
    at += length + 2;
  }
}

TEST(ReaderBytes, FieldNumbersFromBytesReadAsFromText) {
  // The values cluster around the limits of a 32-bit integer and around 9 and 10 digits, where a
  // shortcut would have to give way. Hexadecimal forms and broken numbers are included.
  const char* const fields[] = {"0",
                                "-0",
                                "+5",
                                "5.",
                                ".5",
                                "-300",
                                "12.0001",
                                "123456789",
                                "1234567890",
                                "2147483647",
                                "2147483648",
                                "-2147483648",
                                "-2147483649",
                                "999999999",
                                "0x1F",
                                "$ff",
                                "x10",
                                "1e5",
                                "",
                                "-",
                                "+",
                                "1.5",
                                "12a",
                                "0001",
                                "inf",
                                "--1",
                                "123456789012345",
                                "1234567890123456",
                                "1.5E-3"};
  for (const char* f : fields) {
    const Text t = FromUtf8(f);
    // Each field goes through both conversions, so a decimal is also read as an integer and a
    // hexadecimal form as a real.
    EXPECT_EQ(TextToInt(std::string_view(f)), TextToInt(t)) << f;
    EXPECT_TRUE(SameBits(FieldToReal(std::string_view(f)), TextToReal(t))) << f;
  }
}

// A template because the two splitters hand out fields of different character types. Copying
// character by character widens bytes to text, which is right for ASCII, the one kind of field
// compared here.
template <class LineFields>
std::vector<Text> Fields(const LineFields& f) {
  std::vector<Text> out;
  for (int32_t i = 0; i < f.Count(); ++i) {
    const auto field = f[i];
    out.emplace_back(field.begin(), field.end());
  }
  return out;
}

// Lines of every length around the 16-byte steps of the in-place splitter,
// blanks and marks anywhere: what it takes it splits as the text splitter
// does, and it takes every line of plain fields.
TEST(ReaderBytes, InPlaceSplitMatchesTextSplit) {
  std::mt19937 rng(5);
  const char plain[] = "a1.- \t";
  const char any[] = "a1.- \t\"=\x01\x7f";
  TByteFields inPlace;
  TLineFields text;
  for (int i = 0; i < 40000; ++i) {
    // Even rounds use plain characters alone and must be accepted. Odd rounds add a quote, an
    // equals sign and control characters, which the splitter may refuse.
    const bool onlyPlain = i % 2 == 0;
    // Lengths from 0 to 49 cover up to three whole 16-byte steps and every remainder.
    std::string line(rng() % 50, ' ');
    // 6 and 10 are the numbers of characters in the two sets without their closing zero.
    for (char& c : line) c = onlyPlain ? plain[rng() % 6] : any[rng() % 10];
    text.Split(FromUtf8(line));
    // Every third line ends with the buffer, leaving no bytes behind it. The others are followed
    // by a break and another line, whose fields must not slip into the result.
    const std::string input = line + (i % 3 == 0 ? "" : "\r\n1 2");
    const size_t length = inPlace.Split(input);
    if (onlyPlain) {
      ASSERT_NE(length, std::string_view::npos) << line;
    }
    // Refusing is allowed for odd rounds, so only lines that were taken are compared.
    if (length == std::string_view::npos) continue;
    ASSERT_EQ(length, line.size()) << line;
    ASSERT_EQ(Fields(inPlace), Fields(text)) << line;
  }
}

TEST(ReaderBytes, AsciiLinesSplitAsText) {
  std::string many;  // 450 fields: the first 400 are kept
  for (int i = 0; i < 450; ++i) many += std::to_string(i) + " ";
  const std::string lines[] = {"",
                               " ",
                               "0 0 100 0",
                               "0 0 100 0 ",
                               " \t0  0\t",
                               "ch 10 20 1 0 \"two  words",
                               "cs 0 0 1 0 \"A \"B\"",
                               "file=C:\\my dir\\a.jww",
                               "a b=c d \"e",
                               "cz 1 2 1 0 \"24\t00",
                               "1\x01 2\x1f",
                               "x\x7f y",
                               std::string(1000, 'q') + " " + std::string(700, 'r'),
                               "ch 0 0 1 0 \"" + std::string(3000, 'z'),
                               many};
  // The same splitters serve all lines, so anything left over from an earlier line would show up
  // in a later comparison.
  TLineFields bytes, text;
  TByteFields inPlace;
  for (const std::string& line : lines) {
    text.Split(FromUtf8(line));
    // Covers the end of input and each kind of break, with and without a following line. The last
    // ending has bytes above 0x7F after the break, and these must not cause the current line to be
    // refused.
    for (const char* end : {"", "\r\n", "\n", "\r", "\rnext", "\nnext \x82\xA0"}) {
      const std::string input = line + end;
      // The result is the length without the break, so it equals line.size() whichever ending
      // follows.
      ASSERT_EQ(bytes.SplitAsciiLine(input), line.size()) << line << "|" << end;
      ASSERT_EQ(Fields(bytes), Fields(text)) << line << "|" << end;
      // In place: the same fields, or refused.
      const size_t length = inPlace.Split(input);
      if (length == std::string_view::npos) continue;
      ASSERT_EQ(length, line.size()) << line << "|" << end;
      ASSERT_EQ(Fields(inPlace), Fields(text)) << line << "|" << end;
    }
  }
  // A byte above 0x7F in the line, before or in its literal part, or past a
  // short buffer: not taken; the next line still splits.
  const std::string foreign[] = {"lyn\x95\xC7", "cz 0 0 1 0 \"\x82\xA0",
                                 "\xEF\xBB\xBF"
                                 "a",
                                 std::string(600, 'a') + "\xC3\xA9"};
  for (const std::string& line : foreign) {
    // The plain second line must not hide the refusal: it concerns the first line alone.
    EXPECT_EQ(bytes.SplitAsciiLine(line + "\r\n0 0 1 1"), std::string_view::npos) << line;
  }
  // Follows directly on refused lines, so it also shows that a refusal leaves the splitter usable;
  // 7 is the length of the line.
  EXPECT_EQ(bytes.SplitAsciiLine("0 0 1 1"), 7u);
  EXPECT_EQ(Fields(bytes), (std::vector<Text>{u"0", u"0", u"1", u"1"}));
  // Past the 400th field bytes do not matter, but the line still ends at its break.
  EXPECT_EQ(bytes.SplitAsciiLine(many + "\x82\xA0 x\r\ny"), many.size() + 4);
  EXPECT_EQ(bytes.Count(), 400);
}

TEST(ReaderBytes, FilesReadAsTheirDecodedLines) {
  std::string damaged;
  std::mt19937 rng(99);
  const char* parts[] = {"ci 0 0 5",
                         "sl 0 0 5 0 5 5",
                         "lg\x81",
                         "ly\xFF 3",
                         "lyn\x82\0\x82",
                         "cz 0 0 1 0 \"\x95",
                         "hrgb 1 2 3 4 5 6 7 8",
                         "\0\0\0",
                         "pl",
                         "#",
                         "1 2 3 4",
                         "1.5 -2 3e2 .25",
                         "msg",
                         "cs 0 0 1 0 \xC3",
                         "ch 1 2 1 0 \"ab c",
                         "lgn#lv100 x",
                         "file=a b",
                         "cn\"$font",
                         "\t"};
  // Random order puts broken and valid lines next to each other, so values carried from one line
  // to the next are compared as well.
  for (int i = 0; i < 3000; ++i) {
    damaged += std::string(parts[rng() % std::size(parts)]);
    // Each of the three kinds of break comes up about a third of the time, mixed within one file.
    damaged += (rng() % 3 == 0) ? "\r" : (rng() % 2 ? "\n" : "\r\n");
  }
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"fixture", test::ReadFileBytes(test::SourcePath("tests/fixtures/exchange/small_cp932.txt"))},
      {"example", test::ReadFileBytes(test::SourcePath("examples/house/JWC_TEMP.TXT"))},
      {"damaged", damaged},
      {"damaged utf8", "\xEF\xBB\xBF" + damaged},
      {"no final break", "0 0 1 1\r\n2 2 3 3"},
  };
  for (const auto& c : cases) {
    TJGdata fromBytes, fromLines;
    // One data set takes the raw bytes in a single call; the other gets the same content decoded
    // first and then line by line.
    fromBytes.ReadTempBytes(c.bytes);
    const TextFileContent content = DecodeTextFile(c.bytes);
    // Set by hand because single lines no longer show whether the file began with a byte order
    // mark.
    fromLines.MojiCode = content.utf8Bom;
    for (const Text& line : content.lines) fromLines.ReadTempLine(line);
    // Two empty data sets would also dump alike, so this makes sure that something was read.
    EXPECT_GT(fromBytes.EntN, 0) << c.name;
    // Comparing the dumps as a whole covers the data of both sets without naming each field here.
    EXPECT_EQ(DumpDataSet(fromBytes), DumpDataSet(fromLines)) << c.name;
  }
}

}  // namespace
}  // namespace vilk
