#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "export/NumberFormat.h"

namespace vilk {
namespace {

std::string Scaled(double x, double q, int32_t n) {
  std::string s;
  EXPECT_TRUE(AppendScaled(s, x, q, n));
  return s;
}

TEST(DecimalsFromText, ReadsLikeTheDecimalsField) {
  const struct {
    const char16_t* text;
    int32_t n;
  } cases[] = {{u"", 0},    {u"ab", 0},  {u"-3", 0}, {u"99", 12}, {u"5", 5},
               {u"12", 12}, {u"13", 12}, {u"0", 0},  {u" 7", 7},  {u"7 ", 0}};
  for (const auto& c : cases) EXPECT_EQ(DecimalsFromText(c.text), c.n) << ToUtf8(c.text);
}

TEST(AppendScaled, FixedPointWithHalvesAwayFromZeroAndNoNegativeZero) {
  const struct {
    double x, q;
    int32_t n;
    std::string text;
  } cases[] = {
      {1000, 0.1, 3, "100.000"},
      {0, 0.1, 3, "0.000"},
      {-0.0, 0.1, 5, "0.00000"},
      {-0.0000004, 1, 5, "0.00000"},
      {-0.000006, 1, 5, "-0.00001"},
      {0.000006, 1, 5, "0.00001"},
      {-0.000004, 1, 5, "0.00000"},
      {2.5, 1, 0, "3"},
      {-2.5, 1, 0, "-3"},
      {0.4, 1, 0, "0"},
      {-0.4, 1, 0, "0"},
      {0.125, 1, 2, "0.13"},
      {-0.125, 1, 2, "-0.13"},
      {1234.5678, 0.1, 12, "123.456780000000"},
      {-1234.5678, 0.1, 1, "-123.5"},
      {999.9996, 1, 3, "1000.000"},
      {0.0001, 0.1, 3, "0.000"},
      {5.000001e-13, 1, 12, "0.000000000001"},
      {5e-13, 1, 12, "0.000000000000"},  // the double is a hair below
      {123456789, 1000, 2, "123456789000.00"},
      // Only the first 18 significant digits count, the rest are zeros
      // (the double is 123456789012345667584).
      {1.2345678901234567e20, 1, 1, "123456789012345668000.0"},
      {-1e300, 1, 0, "-100000000000000005" + std::string(283, '0')},
      // Out-of-range decimals are taken as the nearest bound.
      {1.5, 1, -2, "2"},
      {1, 1, 40, "1.000000000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Scaled(c.x, c.q, c.n), c.text) << c.x << " * " << c.q << " n=" << c.n;
}

// The product is held in extended precision and taken to 18 significant
// digits before the rounding: 6.35 * 0.1 lies a hair below 0.635 (also in
// extended precision), but its 18 digits read 0.635000000000000000.
TEST(AppendScaled, EighteenDigitsDecideTheRounding) {
  EXPECT_EQ(Scaled(6.35, 0.1, 2), "0.64");
  EXPECT_EQ(Scaled(12.45, 0.1, 2), "1.25");
  EXPECT_EQ(Scaled(1.055, 0.1, 3), "0.106");
  EXPECT_EQ(Scaled(-6.35, 0.1, 2), "-0.64");
}

TEST(AppendScaledShort, SameValueWithoutTrailingZeros) {
  const struct {
    double x, q;
    int32_t n;
    const char* text;
  } cases[] = {{2400, 0.001, 8, "2.4"},
               {0, 1, 8, "0"},
               {-1e-20, 1, 3, "0"},
               {12, 1, 0, "12"},
               {120, 1, 0, "120"},
               {-0.5, 1, 8, "-0.5"},
               {1.25, 1, 1, "1.3"},
               {0.96, 1, 1, "1"},
               {-0.04, 1, 1, "0"},
               {100.5, 1, 3, "100.5"},
               {1e-12, 1, 12, "0.000000000001"}};
  for (const auto& c : cases) {
    std::string s = "1.50 ";  // what is already there keeps its zeros
    EXPECT_TRUE(AppendScaledShort(s, c.x, c.q, c.n));
    EXPECT_EQ(s, std::string("1.50 ") + c.text) << c.x << " " << c.n;
    EXPECT_EQ(std::stold(s.substr(5)), std::stold(Scaled(c.x, c.q, c.n)));
  }
  std::string s;
  EXPECT_FALSE(AppendScaledShort(s, std::numeric_limits<double>::infinity(), 1, 3));
  EXPECT_EQ(s, "");
}

TEST(AppendScaled, RefusesNonFiniteValues) {
  std::string s = "x";
  EXPECT_FALSE(AppendScaled(s, std::numeric_limits<double>::quiet_NaN(), 1, 3));
  EXPECT_FALSE(AppendScaled(s, std::numeric_limits<double>::infinity(), 1, 3));
  EXPECT_FALSE(AppendScaled(s, 1, std::numeric_limits<double>::infinity(), 3));
  EXPECT_FALSE(AppendScaled(s, 0, std::numeric_limits<double>::infinity(), 3));
  // Finite in extended precision, infinite to any reader.
  EXPECT_FALSE(AppendScaled(s, 1e308, 1000, 3));
  EXPECT_FALSE(AppendScaled(s, -1e308, 1000, 3));
  EXPECT_FALSE(AppendScaledShort(s, std::numeric_limits<double>::max(), 1.0000001, 0));
  EXPECT_EQ(s, "x");
  // The largest double itself is written, and reads back as itself.
  const double top = std::numeric_limits<double>::max();
  std::string t;
  ASSERT_TRUE(AppendScaled(t, top, 1, 0));
  double back = 0;
  EXPECT_EQ(std::from_chars(t.data(), t.data() + t.size(), back).ec, std::errc());
  EXPECT_EQ(back, top);
}

// Reference: printf's digits of the extended product (glibc prints them
// exactly), cut to 18 digits and
// then to n decimals, both with halves away from zero, on decimal strings.
std::string RoundDigits(std::string digits, size_t keep) {
  // Rounds a digit string to its first keep digits, which must not exceed its length. The first
  // dropped digit alone decides. Nines carry leftwards: 996 kept to two becomes 99, then 00, and
  // returns as 100, one digit longer than asked, which the caller has to allow for.
  const bool up = digits.size() > keep && digits[keep] >= '5';
  digits.resize(keep);
  if (!up) return digits;
  size_t i = keep;
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) return "1" + digits;
  ++digits[i - 1];
  return digits;
}

std::string Reference(double x, double q, int n) {
  const long double p = static_cast<long double>(x) * static_cast<long double>(q);
  // 100 digits hold the whole expansion of any product the fast path takes.
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.99Le", std::fabs(p));
  std::string digits;
  const char* c = buf;
  for (; *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') digits += *c;
  int exp10 = std::atoi(c + 1);
  digits = RoundDigits(digits, 18);
  if (digits.size() > 18) {
    digits.pop_back();
    ++exp10;
  }
  // value * 10^n = digits * 10^shift
  const int shift = exp10 - 17 + n;
  std::string r;
  if (p == 0) {
    r = "0";
  } else if (shift >= 0) {
    r = digits + std::string(static_cast<size_t>(shift), '0');
  } else if (-shift > 18) {
    r = "0";
  } else if (-shift == 18) {
    r = digits[0] >= '5' ? "1" : "0";
  } else {
    r = RoundDigits(digits, static_cast<size_t>(18 + shift));
  }
  const bool zero = r.find_first_not_of('0') == std::string::npos;
  while (r.size() < static_cast<size_t>(n) + 1) r.insert(r.begin(), '0');
  std::string text = r.substr(0, r.size() - static_cast<size_t>(n));
  if (n > 0) text += "." + r.substr(r.size() - static_cast<size_t>(n));
  return (p < 0 && !zero ? "-" : "") + text;
}

TEST(AppendScaled, AgreesWithPrintfDigitsOverManyMagnitudes) {
  std::mt19937_64 rng(12345);
  std::uniform_real_distribution<double> mant(-10, 10);
  std::uniform_int_distribution<int> expo(-12, 19);
  const double scales[] = {0.1, 0.05, 0.001, 0.2, 1.0 / 3.0, 2.5};
  for (int i = 0; i < 20000; ++i) {
    const double x = mant(rng) * std::pow(10.0, expo(rng));
    // Six scales and thirteen decimal counts have no common factor, so the loop meets all 78
    // pairs. The fixed seed makes a failure repeatable.
    const double q = scales[i % 6];
    const int n = i % 13;
    ASSERT_EQ(Scaled(x, q, n), Reference(x, q, n)) << x << " * " << q << " n=" << n;
  }
}

// Both paths of the formatter against the reference: random coordinates
// and scales over wide magnitudes, ties of the extended product's rounding,
// values on the half of the last decimal, the bounds between the paths,
// tiny and huge products; every count of decimals.
TEST(AppendScaled, BothPathsAgreeWithTheExtendedReference) {
  std::mt19937_64 rng(20270103);
  std::vector<std::pair<double, double>> values;
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> expo(-40, 40);
  for (int i = 0; i < 30000; ++i) {
    values.emplace_back(std::ldexp(unit(rng), expo(rng) * 2),
                        std::ldexp(unit(rng) + 2, expo(rng) / 4));
  }
  // Products whose low bits are exactly half of the 64th bit (ties to even
  // in the extended product) or just either side of it.
  for (int i = 0; i < 3000; ++i) {
    const double a = std::ldexp(1 + static_cast<double>(rng() >> 12) * 0x1p-52, expo(rng) / 2);
    const double b = 1 + std::ldexp(1.0, -(11 + static_cast<int>(rng() % 2))) +
                     static_cast<double>(rng() % 4) * 0x1p-52;
    values.emplace_back(a, b);
    values.emplace_back(-a, b);
  }
  // Halves at the last decimal, and draws in millimetres at usual scales.
  for (int d = 0; d <= 12; ++d) {
    for (int k = -20; k <= 20; ++k) {
      values.emplace_back((k + 0.5) / std::pow(10.0, d), 1.0);
      values.emplace_back((k + 0.5) * 1000 / std::pow(10.0, d), 0.001);
    }
  }
  std::uniform_int_distribution<int> mm(-30000000, 30000000);
  const double scales[] = {0.1, 0.05, 0.02, 0.001, 0.5, 0.03, 1.0 / 3.0};
  for (int i = 0; i < 30000; ++i) values.emplace_back(mm(rng) / 8.0, scales[i % 7]);
  // Around the bounds of the paths and of the zero shortcut.
  for (const double bound : {2e-9, 3e-9, 9e17, 1e18, 1e-14, 5e-13, 5e-12}) {
    for (int k = -40; k <= 40; ++k) {
      values.emplace_back(bound + k * bound * 0x1p-55, 1.0);
      values.emplace_back(bound * 10 + k * bound * 0x1p-52, 0.1);
    }
  }
  for (const double x :
       {0.0, -0.0, 1e300, -1e300, 1e-300, 4.9e-324, 1.7e308, 123456789012345678.5}) {
    for (const double q : {1.0, 0.1, 1e-300, 1e300, -2.0}) values.emplace_back(x, q);
  }
  int i = 0;
  for (const auto& [x, q] : values) {
    // Beyond a double's range both refuse the product.
    const bool written =
        std::fabs(static_cast<long double>(x) * q) <= std::numeric_limits<double>::max();
    for (int n = 0; n <= 12; n += (i++ % 3) + 1) {
      std::string fast, extended;
      ASSERT_EQ(AppendScaled(fast, x, q, n), written) << std::hexfloat << x << " * " << q;
      ASSERT_EQ(AppendScaledExtended(extended, x, q, n), written)
          << std::hexfloat << x << " * " << q;
      if (!written) continue;
      const std::string want = Reference(x, q, n);
      ASSERT_EQ(fast, want) << std::hexfloat << x << " * " << q << " n=" << n;
      ASSERT_EQ(extended, want) << std::hexfloat << x << " * " << q << " n=" << n;
    }
  }
}

TEST(ColourComponentText, CutToThreeDecimalsShortestText) {
  const struct {
    uint32_t c;
    const char* text;
  } cases[] = {{0, "0"},     {255, "1"},     {128, "0.501"}, {64, "0.25"},
               {1, "0.003"}, {153, "0.599"}, {254, "0.996"}, {51, "0.2"}};
  for (const auto& c : cases) EXPECT_EQ(ColourComponentText(c.c), c.text) << c.c;
}

TEST(AppendHex, LowestDigitsUpperCaseMostSignificantFirst) {
  const struct {
    uint64_t v;
    int digits;
    const char* text;
  } cases[] = {{0x0A, 2, "0A"},
               {0xFF8000, 6, "FF8000"},
               {0xFFFF0000, 6, "FF0000"},
               {0x5C, 1, "C"},
               {0, 0, ""}};
  for (const auto& c : cases) {
    std::string out = "x";
    AppendHex(out, c.v, c.digits);
    EXPECT_EQ(out, std::string("x") + c.text) << c.v;
  }
}

// AppendDecimal's integer path gives std::to_chars's correctly rounded
// digits: fixed cases (ties, signs of zero, the point), then random values
// of every magnitude it takes against to_chars itself.
TEST(AppendDecimal, CorrectlyRoundedShortestFixedText) {
  const struct {
    double v;
    int32_t n;
    bool point;
    const char* text;
  } cases[] = {{2.4, 6, false, "2.4"},          {2.0, 6, true, "2."},
               {-12, 6, false, "-12"},          {0, 6, true, "0."},
               {-0.0, 3, false, "0"},           {-0.0000004, 6, false, "0"},
               {-0.0000006, 6, false, "-0.000001"}, {0.125, 2, false, "0.12"},  // a tie: even
               {0.375, 2, false, "0.38"},       {1e20, 2, true, "100000000000000000000."},
               {123456.7890125, 6, false, "123456.789012"}, {7, 0, false, "7"}};
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(AppendDecimal(out, c.v, c.n, c.point));
    EXPECT_EQ(out, c.text) << c.v << " " << c.n;
  }
  std::string out;
  EXPECT_FALSE(AppendDecimal(out, std::nan(""), 6));
  EXPECT_TRUE(out.empty());

  std::mt19937_64 rng(7);
  for (int i = 0; i < 200000; ++i) {
    const int32_t n = static_cast<int32_t>(rng() % 13);
    const double v = std::ldexp(static_cast<double>(static_cast<int64_t>(rng() >> 11)) -
                                    static_cast<double>(int64_t{1} << 52),
                                static_cast<int>(rng() % 90) - 90);
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, n);
    std::string want(buf, r.ptr);
    if (want.find('.') != std::string::npos) {
      while (want.back() == '0') want.pop_back();
      if (want.back() == '.') want.pop_back();
    }
    if (want == "-0") want = "0";
    std::string got;
    AppendDecimal(got, v, n);
    ASSERT_EQ(got, want) << v << " with " << n;
  }
}

}  // namespace
}  // namespace vilk
