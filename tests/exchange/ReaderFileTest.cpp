// Reading whole files: encodings, line ends, damaged and hostile input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/DataSetDump.h"
#include "exchange/JwwGaibu.h"
#include "support/TestSupport.h"

namespace vilk {
namespace {

using test::TempDir;
using test::WriteFileBytes;

// The data model's invariants: counts match the lists, EntN is their sum and
// every EntNo entry names an existing entity.
void ExpectConsistent(const TJGdata& jg, const std::string& what) {
  // Counts and sizes are compared by position, so both arrays must name the kinds in the same
  // order. A new kind needs an entry in each and a higher loop bound.
  const int32_t counts[] = {jg.EntLineN, jg.EntCircN, jg.EntArcN,  jg.EntTextN, jg.EntPntN,
                            jg.EntMarkN, jg.EntDimN,  jg.EntBlkN,  jg.EntSld2N, jg.EntSld3N,
                            jg.EntSld4N, jg.EntSldCN, jg.EntSldEN, jg.EntSldON, jg.EntSldGN};
  const size_t sizes[] = {jg.EntLine.size(), jg.EntCirc.size(), jg.EntArc.size(),
                          jg.EntText.size(), jg.EntPnt.size(),  jg.EntMark.size(),
                          jg.EntDim.size(),  jg.EntBlk.size(),  jg.EntSld2.size(),
                          jg.EntSld3.size(), jg.EntSld4.size(), jg.EntSldC.size(),
                          jg.EntSldE.size(), jg.EntSldO.size(), jg.EntSldG.size()};
  int32_t sum = 0;
  for (size_t i = 0; i < 15; ++i) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries
    // on with its own checks.
    ASSERT_EQ(static_cast<size_t>(counts[i]), sizes[i]) << what << " kind " << i + 1;
    sum += counts[i];
  }
  ASSERT_EQ(jg.EntN, sum) << what;
  ASSERT_EQ(jg.EntNo.size(), static_cast<size_t>(sum)) << what;
  for (const auto& e : jg.EntNo) ASSERT_NE(jg.EntAttr(e.yn, e.no), nullptr) << what;
  // These two lists have a fixed size, because the reader writes to them by index: 16 groups of 16
  // layers make 256 names, and point numbers up to 99 need 100 entries.
  ASSERT_EQ(jg.LayName.size(), 256u) << what;
  ASSERT_EQ(jg.IPoints.size(), 100u) << what;
}

// The raw bytes are returned undecoded, so that tests can cut them anywhere or put a byte order
// mark in front.
std::string Fixture() {
  return test::ReadFileBytes(test::SourcePath("tests/fixtures/exchange/small_cp932.txt"));
}

TEST(ReaderFile, Cp932FileWithJapaneseNames) {
  TJGdata jg;
  ASSERT_TRUE(jg.OpenTempFile(test::SourcePath("tests/fixtures/exchange/small_cp932.txt")));
  ExpectConsistent(jg, "fixture");
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_EQ(jg.ZumenFile, u"C:\\jww\\小さな家.jww");
  EXPECT_EQ(jg.LGrpName[0], u"1階");
  EXPECT_EQ(jg.LayName[1], u"壁");
  EXPECT_EQ(jg.CurFont, u"ＭＳ");  // without a quote the name ends at the space
  EXPECT_EQ(jg.LGrpScale[0], 100);
  EXPECT_EQ(jg.RGB[9], 8421504);
  EXPECT_EQ(jg.EntLineN, 4);
  EXPECT_EQ(jg.EntCircN, 1);
  EXPECT_EQ(jg.EntTextN, 4);
  EXPECT_EQ(jg.EntSld4N, 1);
  // The line of a dimension is stored inside it and is not counted in EntLineN, so the total is 4
  // + 1 + 4 + 1 + 1 = 11.
  EXPECT_EQ(jg.EntDimN, 1);
  EXPECT_EQ(jg.EntN, 11);
  EXPECT_EQ(jg.EntText[3].st, u"居間 LDK");
  EXPECT_EQ(jg.EntText[2].st, u"0,2400");
  EXPECT_EQ(jg.EntLine[2].CrvNo, 1);
  EXPECT_EQ(jg.EntSld4[0].Color, 12632256);
  EXPECT_EQ(jg.EntDim[0].lin.y1, -5);
}

TEST(ReaderFile, EncodingsByByteOrderMark) {
  // "lyn壁" then a line, in each encoding the host may use.
  const std::string utf8 = "lyn\xE5\xA3\x81\r\n0 0 1 1\r\n";
  const std::string cp932 = "lyn\x95\xC7\r\n0 0 1 1\r\n";
  // The literals are split where a digit follows a NUL: written together, \0 and 0 would be read
  // as one octal escape and give a single byte.
  const std::string utf16le("\xFF\xFEl\0y\0n\0\xC1\x58\n\0" "0\0 \0" "0\0 \0" "1\0 \0" "1\0", 24);
  const std::string utf16be("\xFE\xFF\0l\0y\0n\x58\xC1\0\n\0" "0\0 \0" "0\0 \0" "1\0 \0" "1", 24);
  // Only the UTF-8 mark sets MojiCode. UTF-16 input is decoded by its mark too, but leaves the
  // flag false.
  const struct {
    const char* name;
    std::string bytes;
    bool mojiCode;
  } cases[] = {{"utf8 bom", "\xEF\xBB\xBF" + utf8, true},
               {"cp932", cp932, false},
               {"utf16le", utf16le, false},
               {"utf16be", utf16be, false}};
  for (const auto& c : cases) {
    TJGdata jg;
    jg.ReadTempBytes(c.bytes);
    EXPECT_EQ(jg.MojiCode, c.mojiCode) << c.name;
    EXPECT_EQ(jg.LayName[0], u"壁") << c.name;
    EXPECT_EQ(jg.EntLineN, 1) << c.name;
  }
  // The UTF-8 content without its mark is read as CP932: no MojiCode.
  TJGdata jg;
  // The flag is set beforehand to prove that reading clears it, not merely that it starts out
  // false.
  jg.MojiCode = true;
  jg.ReadTempBytes(utf8);
  EXPECT_FALSE(jg.MojiCode);
  EXPECT_NE(jg.LayName[0], u"壁");
  // The last byte of the name, 0x81, is a CP932 lead byte without its second half. It must not
  // swallow the line end, or the numbers after it would join the name.
  EXPECT_EQ(jg.EntLineN, 1);
}

// A lone CR, a lone LF and a CR LF pair each end a line. Empty lines add nothing, and the last
// line counts without an end.
TEST(ReaderFile, LineEnds) {
  TJGdata jg;
  jg.ReadTempBytes("0 0 1 1\r0 0 2 2\n0 0 3 3\r\n\r\n\n0 0 4 4");
  ASSERT_EQ(jg.EntLineN, 4);
  EXPECT_EQ(jg.EntLine[3].x2, 4);
}

TEST(ReaderFile, MissingOrUnreadableFileKeepsTheDefaults) {
  TempDir dir;
  // The three paths are a missing file, a directory and an empty path. Each must fail without an
  // exception and still clear the flag set beforehand.
  for (const auto& path : {dir.path() / "absent.txt", dir.path(), std::filesystem::path()}) {
    TJGdata jg;
    jg.MojiCode = true;
    EXPECT_FALSE(jg.OpenTempFile(path)) << path;
    EXPECT_FALSE(jg.MojiCode);
    EXPECT_EQ(jg.EntN, 0);
    EXPECT_EQ(jg.ZumenXsize, 1189.0);
  }
  const auto empty = dir.path() / "empty.txt";
  WriteFileBytes(empty, "");
  TJGdata jg;
  // An empty file is a successful read with no entities, unlike a missing one.
  EXPECT_TRUE(jg.OpenTempFile(empty));
  EXPECT_EQ(jg.EntN, 0);
}

TEST(ReaderFile, AFileReadsAsItsBytes) {
  // The mark makes the reader take the CP932 fixture as UTF-8, so its Japanese names are
  // malformed. Both routes must treat the damage alike, which comparing the full dumps shows.
  const std::string bytes = "\xEF\xBB\xBF" + Fixture();
  TempDir dir;
  const auto path = dir.path() / "JWC_TEMP.TXT";
  WriteFileBytes(path, bytes);
  TJGdata fromFile, fromBytes;
  ASSERT_TRUE(fromFile.OpenTempFile(path));
  fromBytes.ReadTempBytes(bytes);
  EXPECT_TRUE(fromFile.MojiCode);
  EXPECT_EQ(DumpDataSet(fromFile), DumpDataSet(fromBytes));
}

// Progress comes every 4096 lines, never goes back, and ends at the whole;
// it changes nothing of what is read.
TEST(ReaderFile, ReadProgressRisesToTheWhole) {
  std::string bytes;
  // Every seventh line holds a two-byte character, so a count of characters would fall short of
  // the count of bytes that progress is measured in.
  for (int i = 0; i < 10000; ++i) bytes += (i % 7 == 0 ? "cz 0 0 1 0 \x89\xc6\r\n" : "0 0 100 0\r\n");
  TJGdata watched, plain;
  std::vector<std::pair<size_t, size_t>> seen;
  watched.OnReadProgress = [&seen](size_t done, size_t total) { seen.emplace_back(done, total); };
  watched.ReadTempBytes(bytes);
  plain.ReadTempBytes(bytes);
  EXPECT_EQ(DumpDataSet(watched), DumpDataSet(plain));
  ASSERT_EQ(seen.size(), 3u);  // lines 4096 and 8192, then the end
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].second, bytes.size());
    EXPECT_LE(seen[i].first, bytes.size());
    if (i > 0) {
      // The comparison is strict, so the closing call may not repeat the position of the one
      // before it.
      EXPECT_GT(seen[i].first, seen[i - 1].first);
    }
  }
  EXPECT_GT(seen[0].first, 0u);
  EXPECT_EQ(seen.back().first, bytes.size());
}

TEST(ReaderFile, EveryTruncatedPrefixOfTheFixtureReads) {
  const std::string bytes = Fixture();
  ASSERT_GT(bytes.size(), 100u);
  int32_t last = 0;
  // The cuts fall inside numbers, line ends and two-byte characters alike. The range includes the
  // empty input and the whole file, so the last pass leaves the full count of 11. The work grows
  // with the square of the size, so the fixture must stay small.
  for (size_t len = 0; len <= bytes.size(); ++len) {
    TJGdata jg;
    jg.ReadTempBytes(std::string_view(bytes).substr(0, len));
    ExpectConsistent(jg, "prefix " + std::to_string(len));
    last = jg.EntN;
  }
  EXPECT_EQ(last, 11);
}

TEST(ReaderFile, HostileBytesNeverStopTheReader) {
  // The fixed seed makes the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  std::string random(1 << 16, '\0');
  for (auto& c : random) c = static_cast<char>(rng());
  // Lines of the format with random damage: NUL bytes, broken CP932 and UTF-8.
  std::string damaged;
  const char* parts[] = {"ci 0 0 5", "sl 0 0 5 0 5 5", "lg\x81", "ly\xFF 3", "lyn\x82\0\x82",
                         "cz 0 0 1 0 \"\x95", "hrgb 1 2 3 4 5 6 7 8", "\0\0\0", "pl", "#",
                         "1 2 3 4", "hp\xEF\xBB\xBF 1 2", "msg", "cs 0 0 1 0 \xC3"};
  for (int i = 0; i < 5000; ++i) {
    damaged += std::string(parts[rng() % std::size(parts)]);
    damaged += (rng() % 3 == 0) ? "\r" : "\r\n";
  }
  // The big-endian case drops one of the 65536 random bytes, so the data after the mark ends in
  // half a code unit.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"random", random},
               {"random utf8", "\xEF\xBB\xBF" + random},
               {"random utf16le", "\xFF\xFE" + random},
               {"random utf16be", "\xFE\xFF" + random.substr(1)},
               {"damaged", damaged},
               {"damaged utf8", "\xEF\xBB\xBF" + damaged},
               {"nul only", std::string(1000, '\0')}};
  for (const auto& c : cases) {
    TJGdata jg;
    jg.ReadTempBytes(c.bytes);
    // What the damaged lines become is left open; the counts and lists must merely agree
    // afterwards.
    ExpectConsistent(jg, c.name);
  }
}

TEST(ReaderFile, VeryLongLines) {
  std::string fields;
  for (int i = 0; i < 1'000'000; ++i) fields += "1 ";
  std::string text = "ch 0 0 1 0 \"" + std::string(4'000'000, 'x');
  TJGdata jg;
  // The first line has a million numbers and fits no rule, so the only line entity comes from the
  // short last line. That also shows that reading goes on normally after both long lines.
  jg.ReadTempBytes(fields + "\r\n" + text + "\r\n0 0 1 1\r\n");
  ExpectConsistent(jg, "long lines");
  EXPECT_EQ(jg.EntLineN, 1);
  ASSERT_EQ(jg.EntTextN, 1);
  // The opening quote is not part of the text, and nothing is cut from the 4,000,000 characters.
  EXPECT_EQ(jg.EntText[0].st.size(), 4'000'000u);
}

}  // namespace
}  // namespace vilk
