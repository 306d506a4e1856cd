/*
 * Checks the conversions between numbers and text, with decimal rounding, truth words, packed
 * colours and digit grouping. Most tests run a table of inputs with exact expected results. The
 * number readers give 0 for text they do not accept, so a caller cannot tell "abc" from "0" by the
 * result. RealToText is tested further by reading its output back with TextToReal and by comparing
 * it with the general conversion over many generated values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "util/MyFunc.h"

namespace vilk {
namespace {

// Leading spaces and one sign are allowed, but no tab and nothing after the digits. Hex may fill
// all 32 bits, so $FFFFFFFF is -1, while decimal must fit the signed range: 2147483648 gives 0.
TEST(TextToInt, ReadsDecimalAndHexForms) {
  struct Case {
    const char16_t* text;
    int32_t expected;
  };
  const Case cases[] = {
      {u"12", 12},         {u" 12", 12},         {u"-12", -12},       {u"+12", 12},
      {u"$1F", 31},        {u"0x1f", 31},        {u"X1f", 31},        {u"-$10", -16},
      {u"2147483647", 2147483647},               {u"-2147483648", INT32_MIN},
      {u"$FFFFFFFF", -1},  {u"$7fffffff", INT32_MAX},                 {u"007", 7},
      // not valid: all read as 0
      {u"12 ", 0},         {u"1.5", 0},          {u"", 0},            {u"abc", 0},
      {u"2147483648", 0},  {u"-2147483649", 0},  {u"$G", 0},          {u"$", 0},
      {u"0x", 0},          {u"$100000000", 0},   {u"-", 0},           {u"+-1", 0},
      {u"\t1", 0},         {u"\uFF11", 0},       {u"99999999999999999999", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToInt(c.text), c.expected) << ToUtf8(c.text);
  }
}

TEST(TextToReal, AcceptsExactlyTheNumberGrammar) {
  struct Case {
    const char16_t* text;
    double expected;
  };
  // A digit is needed on at least one side of the point, and after an "e": ".5" and "5." are read,
  // "." and "1e" are not.
  const Case cases[] = {
      {u"1.5", 1.5},   {u"-2e3", -2000}, {u".5", 0.5},     {u"5.", 5},       {u"  7", 7},
      {u"+1E-2", 0.01}, {u"2400", 2400}, {u"1e+3", 1000},  {u"0.1", 0.1},
      // not valid: all read as 0
      {u"1,5", 0},     {u"1.5 ", 0},     {u"e", 0},        {u"", 0},         {u".", 0},
      {u"-", 0},       {u"1e", 0},       {u"1e+", 0},      {u"inf", 0},      {u"nan", 0},
      {u"1..2", 0},    {u"0x10", 0},     {u"\t1", 0},      {u"\uFF11", 0},
      {u"--1", 0},
      // beyond the range of double: 0 rather than an infinity
      {u"1e400", 0},   {u"-1e400", 0},   {u"1e-400", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToReal(c.text), c.expected) << ToUtf8(c.text);
  }
}

TEST(TextToReal, LongMantissaAndSignOfZero) {
  Text digits(300, u'1');
  EXPECT_DOUBLE_EQ(TextToReal(u"0." + digits), 0.11111111111111111);
  // signbit is needed here because -0.0 compares equal to 0.
  EXPECT_TRUE(std::signbit(TextToReal(u"-0")));
  // A NUL at the end counts as a wrong character, not as the end of the text, so this is 0 and not
  // 1.5.
  EXPECT_EQ(TextToReal(Text(u"1.5") + u'\0'), 0);
}

TEST(IntToText, DigitsWithMinusOnly) {
  EXPECT_EQ(IntToText(0), u"0");
  EXPECT_EQ(IntToText(12345), u"12345");
  // The magnitude 2147483648 does not fit an int32_t, so negating the value first would overflow.
  EXPECT_EQ(IntToText(INT32_MIN), u"-2147483648");
}

TEST(RealToText, FifteenDigitsGeneralForm) {
  struct Case {
    double value;
    const char16_t* expected;
  };
  // Fifteen significant digits are kept, which hides the binary tail of 0.1 + 0.2 and lifts
  // 999999999999999.9 to 1E15. The scientific form starts there and below 0.00001; NaN, infinities
  // and negative zero all give "0".
  const Case cases[] = {
      {0, u"0"},
      {-0.0, u"0"},
      {100, u"100"},
      {-2.5, u"-2.5"},
      {0.1, u"0.1"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {123456789012345.0, u"123456789012345"},
      {999999999999999.9, u"1E15"},
      {1.5e20, u"1.5E20"},
      {0.00001, u"0.00001"},
      {0.0000015, u"1.5E-6"},
      {-1e-300, u"-1E-300"},
      {0.1 + 0.2, u"0.3"},
      {NAN, u"0"},
      {INFINITY, u"0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RealToText(c.value), c.expected) << c.value;
  }
}

TEST(RealToText, RoundTripsThroughTextToReal) {
  const double values[] = {1.0 / 7, -123.456, 6.02214076e23, 1.602e-19, 4503599627370497.0,
                           0.000123, 1e-5, 99999.5};
  for (const double v : values) {
    // Fifteen digits do not identify every double, so the texts must match exactly but the values
    // only closely: 4503599627370497 comes back as 4503599627370500.
    const double back = TextToReal(RealToText(v));
    EXPECT_EQ(RealToText(back), RealToText(v));
    EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
  }
}

// The shortcut for whole values and short decimals must give exactly what
// the general conversion gives: decimals of every length around the
// shortcut's limits, with and without a nudge of an ulp or a few, near
// the switches to the scientific form, and plain random doubles.
TEST(RealToText, ShortcutMatchesGeneralConversion) {
  // The fixed seed lets a failing value turn up again on the next run.
  std::mt19937_64 rng(20261215);
  std::vector<double> values = {1e-5,  -1e-5, 0.99999e-5, 1.00001e-5, 1e15, 999999999999999.0,
                                1e15 - 0.5, 0.5,  1e-8,  12345678.12345678, 4503599627370497.0,
                                9007199254740993.0, 0.1 + 0.2, 1e14 + 0.25};
  std::uniform_int_distribution<int> decimals(0, 12);
  std::uniform_int_distribution<int> magnitude(0, 16);
  std::uniform_int_distribution<int> nudge(-3, 3);
  for (int i = 0; i < 400000; ++i) {
    // m / 10^k for m of up to 16 digits, then maybe moved by a few ulps.
    const int k = decimals(rng);
    // With magnitude 3 and k 2, m lies in 0..1000 and v in 0..10.
    const auto digits = static_cast<uint64_t>(std::pow(10.0, magnitude(rng)));
    const double m = static_cast<double>(rng() % (digits + 1));
    double v = m / std::pow(10.0, k);
    // Counts n towards zero, one ulp a step: up for a positive n, towards 0 for a negative one.
    // The sign is applied afterwards, so the steps always act on the magnitude.
    for (int n = nudge(rng); n != 0; n += n > 0 ? -1 : 1)
      v = std::nextafter(v, n > 0 ? INFINITY : 0.0);
    values.push_back((rng() & 1) != 0 ? -v : v);
  }
  // Random bit patterns reach every exponent, and with them subnormals, infinities and NaNs.
  for (int i = 0; i < 100000; ++i) {
    double v = 0;
    const uint64_t bits = rng();
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
  }
  for (const double v : values) {
    Text fast, general;
    AppendRealText(fast, v);
    AppendRealTextGeneral(general, v);
    // Printed as hexfloat, since a short decimal would hide a difference of one ulp.
    ASSERT_EQ(fast, general) << std::hexfloat << v;
    ASSERT_EQ(RealToText(v), general) << std::hexfloat << v;
  }
}

// The first argument is the number of decimals. A negative one acts as 0 and one too large as
// kMaxFixedDecimals; the 2 added to the size is for "1.".
TEST(FormatFixed, DecimalsAndClamps) {
  EXPECT_EQ(FormatFixed(1, 100), u"100.0");
  EXPECT_EQ(FormatFixed(3, 1.0005), u"1.000");  // binary value is just below the half
  EXPECT_EQ(FormatFixed(0, 2.7), u"3");
  EXPECT_EQ(FormatFixed(2, -1.005), u"-1.00");
  EXPECT_EQ(FormatFixed(12, 0.1), u"0.100000000000");
  EXPECT_EQ(FormatFixed(-3, 1.5), u"2");
  EXPECT_EQ(FormatFixed(2, NAN), u"0.00");
  EXPECT_EQ(FormatFixed(1000, 1.0).size(), 2u + kMaxFixedDecimals);
  EXPECT_EQ(FormatFixed(0, 1e300).size(), 301u);
}

TEST(RoundDecimal, ModesAndDigits) {
  struct Case {
    int32_t digits, mode;
    double x, expected;
  };
  // Mode 0 cuts towards zero, mode 1 raises any remainder (0.11 to 0.2, while 0.1 stays) and mode
  // 2 rounds to nearest, with 2.5 going to 3. Digit counts of 15 and -1 act as 0, so 2.5 gives 3
  // for both.
  const Case cases[] = {
      {2, 0, 1.239, 1.23},   {2, 2, 1.2351, 1.24}, {2, 2, -1.239, -1.24}, {0, 2, 2.5, 3},
      {15, 2, 2.5, 3},       {-1, 2, 2.5, 3},      {1, 1, 0.11, 0.2},     {1, 1, 0.1, 0.1},
      {2, 0, -1.239, -1.23}, {3, 7, 0.0005, 0.001}, {14, 0, 1.0, 1.0},
      // the double of 1.235 lies just above the half, so it rounds up
      {2, 2, 1.235, 1.24},
      // 153/255 is just below 0.6; only extended precision keeps it there
      {3, 0, 153.0 / 255, 0.599},
      {3, 0, 128.0 / 255, 0.501},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundDecimal(c.digits, c.mode, c.x), c.expected)
        << c.digits << " " << c.mode << " " << c.x;
  }
  // Negative zero loses its sign, unlike in TextToReal.
  EXPECT_FALSE(std::signbit(RoundDecimal(2, 0, -0.0)));
  EXPECT_EQ(RoundDecimal(2, 2, INFINITY), 0);
  EXPECT_EQ(RoundDecimal(2, 2, NAN), 0);
}

// Case is ignored and "true" may be shortened to any beginning, but not lengthened, and spaces are
// not trimmed. The full-width 1 is accepted, the full-width T is not.
TEST(TextIsTrue, AcceptedWordsOnly) {
  for (const char16_t* t : {u"T", u"t", u"tr", u"TRU", u"true", u"True", u"1", u"\uFF11",
                            u"\u25CB", u"ON", u"on", u"\u771F", u"\u6B63"}) {
    EXPECT_TRUE(TextIsTrue(t)) << ToUtf8(t);
  }
  for (const char16_t* t : {u"yes", u"0", u" 1", u"1 ", u"", u"TRUEE", u"of", u"2", u"\uFF34"}) {
    EXPECT_FALSE(TextIsTrue(t)) << ToUtf8(t);
  }
  EXPECT_EQ(BoolToText(true), u"1");
  EXPECT_EQ(BoolToText(false), u"0");
}

TEST(Colour, MakeAndSplitAreInverse) {
  EXPECT_EQ(MakeRGB(255, 0, 0), 255);
  EXPECT_EQ(MakeRGB(0, 0, 255), 16711680);
  int32_t r = 0, g = 0, b = 0;
  // Red is the lowest byte, then green, then blue: 98559 splits into 255, 128 and 1.
  SplitRGB(255 + 128 * 256 + 65536, r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{255, 128, 1}));
  SplitRGB(MakeRGB(12, 34, 56), r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{12, 34, 56}));
  SplitRGB(-1, r, g, b);  // remainder keeps the sign of the dividend
  EXPECT_EQ((std::array{r, g, b}), (std::array{-1, 0, 0}));
}

}  // namespace
}  // namespace vilk

namespace vilk {
namespace {

// The sign does not count towards a group, so -999 gets no comma. INT64_MIN has no positive
// counterpart in int64_t, so its digits cannot come from simply negating it.
TEST(GroupedDigits, ThreesWithCommas) {
  const struct {
    int64_t n;
    const char* text;
  } cases[] = {
      {0, "0"},           {7, "7"},
      {999, "999"},       {1000, "1,000"},
      {-1234, "-1,234"},  {10'000'000, "10,000,000"},
      {-999, "-999"},     {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupedDigits(c.n), c.text) << c.n;
}

}  // namespace
}  // namespace vilk
