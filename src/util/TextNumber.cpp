// Text <-> number conversions. Numbers in data always use "." and never
// depend on the process locale (the GUI toolkit may set one).
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "util/MyFunc.h"

namespace vilk {

namespace {

template <typename Char>
bool IsDigit(Char c) {
  return c >= '0' && c <= '9';
}

template <typename Char>
int HexValue(Char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

Text Widen(const char* first, const char* last) {
  Text out;
  out.reserve(static_cast<size_t>(last - first));
  for (const char* p = first; p != last; ++p) out.push_back(static_cast<char16_t>(*p));
  return out;
}

char16_t UpperChar(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
  return c;
}

template <typename Char>
int32_t ParseInt(std::basic_string_view<Char> s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < n && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return 0;
  if (hex) {
    if (n - i > 8) return 0;
    uint32_t v = 0;
    for (; i < n; ++i) {
      const int d = HexValue(s[i]);
      if (d < 0) return 0;
      v = (v << 4) | static_cast<uint32_t>(d);
    }
    // Eight digits keep their 32-bit pattern; the sign then wraps as well.
    if (negative) v = 0u - v;
    return static_cast<int32_t>(v);
  }
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t v = 0;
  for (; i < n; ++i) {
    if (!IsDigit(s[i])) return 0;
    v = v * 10 + (s[i] - '0');
    if (v > limit) return 0;
  }
  return static_cast<int32_t>(negative ? -v : v);
}

template <typename Char>
double ParseReal(std::basic_string_view<Char> s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  // Check the grammar here, so that from_chars never sees what it would
  // accept but the data format does not ("inf", "nan", a leading "+").
  std::array<char, 64> small{};
  std::string large;
  char* buf = small.data();
  if (n - i > small.size()) {
    large.resize(n - i);
    buf = large.data();
  }
  size_t len = 0;
  if (i < n && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') buf[len++] = '-';
    ++i;
  }
  size_t mantissaDigits = 0;
  while (i < n && IsDigit(s[i])) {
    buf[len++] = static_cast<char>(s[i++]);
    ++mantissaDigits;
  }
  if (i < n && s[i] == '.') {
    buf[len++] = '.';
    ++i;
    while (i < n && IsDigit(s[i])) {
      buf[len++] = static_cast<char>(s[i++]);
      ++mantissaDigits;
    }
  }
  if (mantissaDigits == 0) return 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    buf[len++] = 'e';
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) buf[len++] = static_cast<char>(s[i++]);
    size_t expDigits = 0;
    while (i < n && IsDigit(s[i])) {
      buf[len++] = static_cast<char>(s[i++]);
      ++expDigits;
    }
    if (expDigits == 0) return 0;
  }
  if (i != n) return 0;
  double value = 0;
  const auto r = std::from_chars(buf, buf + len, value, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != buf + len || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace

int32_t TextToInt(TextView s) {
  return ParseInt(s);
}
int32_t TextToInt(std::string_view ascii) {
  return ParseInt(ascii);
}
double TextToReal(TextView s) {
  return ParseReal(s);
}
double TextToReal(std::string_view ascii) {
  return ParseReal(ascii);
}

Text IntToText(int32_t n) {
  std::array<char, 16> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), n);
  return Widen(buf.data(), r.ptr);
}

std::string GroupedDigits(int64_t n) {
  std::array<char, 24> buf{};
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), n);
  const std::string digits(buf.data(), r.ptr);
  const size_t sign = n < 0 ? 1 : 0;
  std::string out = digits.substr(0, sign);
  for (size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

namespace {

constexpr int kShortDecimals = 8;
constexpr std::array<double, kShortDecimals + 1> kPow10 = {1, 1e1, 1e2, 1e3, 1e4,
                                                           1e5, 1e6, 1e7, 1e8};

void AppendAscii(Text& out, const char* first, const char* last) {
  for (const char* p = first; p != last; ++p) out.push_back(static_cast<char16_t>(*p));
}

// Most values in a drawing are whole or have a few decimals. When x is the
// double nearest to a decimal m / 10^k of at most 15 digits, rounding x to
// 15 significant digits gives that decimal back (x lies within half an ulp
// of it, far closer than half a step of the 15-digit grid), so its digits
// are m's and the general conversion can be skipped. Only plain forms
// (1e-5 <= |value| < 1e15) are taken here.
bool AppendShortDecimal(Text& out, double x) {
  const double a = std::fabs(x);
  if (!(a >= 1e-5 && a < 1e15)) return false;
  for (int k = 0; k <= kShortDecimals; ++k) {
    const double scaled = a * kPow10[static_cast<size_t>(k)];
    if (scaled >= 1e15) return false;
    // Nearest whole number (ties either way: the test below decides).
    const double m = static_cast<double>(static_cast<uint64_t>(scaled + 0.5));
    // Were a nearest to m / 10^k, scaled would be within a few ulps of m;
    // that cheap check rules out most k before the exact one divides.
    if (std::fabs(scaled - m) > m * 1e-15) continue;
    if (m / kPow10[static_cast<size_t>(k)] != a) continue;
    if (k > 5 && m < kPow10[static_cast<size_t>(k - 5)]) return false;
    // The digits of m from the last, straight into a buffer of units that
    // goes into `out` in one append: the decimals (zeros at the end left
    // out, zeros before them as needed), the point, the whole part (at least
    // "0"), the sign. At most 22 units.
    auto v = static_cast<uint64_t>(m);
    int decimals = k;
    while (decimals > 0 && v % 10 == 0) v /= 10, --decimals;
    std::array<char16_t, 32> text;
    char16_t* const end = text.data() + text.size();
    char16_t* p = end;
    for (int d = 0; d < decimals; ++d, v /= 10) *--p = static_cast<char16_t>(u'0' + v % 10);
    if (decimals > 0) *--p = u'.';
    for (; v >= 100; v /= 100) {  // the whole part two digits a division
      const auto two = static_cast<char16_t>(v % 100);
      *--p = static_cast<char16_t>(u'0' + two % 10);
      *--p = static_cast<char16_t>(u'0' + two / 10);
    }
    if (v >= 10) *--p = static_cast<char16_t>(u'0' + v % 10), v /= 10;
    *--p = static_cast<char16_t>(u'0' + v);
    if (x < 0) *--p = u'-';
    out.append(p, static_cast<size_t>(end - p));
    return true;
  }
  return false;
}

}  // namespace

void AppendRealText(Text& out, double x) {
  if (!std::isfinite(x) || x == 0) {
    out.push_back(u'0');
    return;
  }
  if (AppendShortDecimal(out, x)) return;
  AppendRealTextGeneral(out, x);
}

void AppendRealTextGeneral(Text& out, double x) {
  if (!std::isfinite(x) || x == 0) {
    out.push_back(u'0');
    return;
  }
  // d.dddddddddddddde[+-]xx: exactly 15 significant digits, rounded once.
  std::array<char, 40> buf{};
  const auto r =
      std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::scientific, 14);
  const char* p = buf.data();
  const bool negative = *p == '-';
  if (negative) ++p;
  std::array<char, 15> digits{};
  int nd = 0;
  for (; p != r.ptr && *p != 'e'; ++p) {
    if (*p != '.') digits[static_cast<size_t>(nd++)] = *p;
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
  while (nd > 1 && digits[static_cast<size_t>(nd - 1)] == '0') --nd;

  std::string s;
  if (negative) s.push_back('-');
  if (exponent >= 15 || exponent < -5) {
    s.push_back(digits[0]);
    if (nd > 1) {
      s.push_back('.');
      s.append(digits.data() + 1, static_cast<size_t>(nd - 1));
    }
    s.push_back('E');
    s += std::to_string(exponent);
  } else if (exponent < 0) {
    s += "0.";
    s.append(static_cast<size_t>(-exponent - 1), '0');
    s.append(digits.data(), static_cast<size_t>(nd));
  } else {
    const int whole = exponent + 1;
    for (int k = 0; k < whole; ++k) s.push_back(k < nd ? digits[static_cast<size_t>(k)] : '0');
    if (nd > whole) {
      s.push_back('.');
      s.append(digits.data() + whole, static_cast<size_t>(nd - whole));
    }
  }
  AppendAscii(out, s.data(), s.data() + s.size());
}

Text RealToText(double x) {
  Text out;
  AppendRealText(out, x);
  return out;
}

Text FormatFixed(int32_t n, double x) {
  const int precision = n < 0 ? 0 : (n > kMaxFixedDecimals ? kMaxFixedDecimals : n);
  if (!std::isfinite(x)) x = 0;
  // Largest double has 309 integer digits.
  std::array<char, 320 + kMaxFixedDecimals> buf{};
  const auto r =
      std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed, precision);
  return Widen(buf.data(), r.ptr);
}

double RoundDecimal(int32_t digits, int32_t mode, double x) {
  if (!std::isfinite(x)) return 0;
  long double f = 1;
  if (digits >= 1 && digits <= 14) {
    for (int32_t k = 0; k < digits; ++k) f *= 10;
  }
  // Extended precision keeps 1.235 (just below the tie as a double) below it.
  long double a = std::fabs(static_cast<long double>(x)) * f;
  if (mode == 1) {
    a += 0.9L;
  } else if (mode != 0) {
    a += 0.5L;
  }
  const double result = static_cast<double>(std::trunc(a) / f);
  return x < 0 ? -result : result;
}

bool TextIsTrue(TextView s) {
  static constexpr std::array<std::u16string_view, 10> kTrue = {
      u"T", u"TR", u"TRU", u"TRUE", u"1", u"\uFF11", u"\u25CB", u"ON", u"\u771F", u"\u6B63"};
  if (s.empty() || s.size() > 4) return false;
  std::array<char16_t, 4> up{};
  for (size_t i = 0; i < s.size(); ++i) up[i] = UpperChar(s[i]);
  const std::u16string_view u(up.data(), s.size());
  for (const auto t : kTrue) {
    if (u == t) return true;
  }
  return false;
}

Text BoolToText(bool b) {
  return b ? u"1" : u"0";
}

int32_t MakeRGB(int32_t r, int32_t g, int32_t b) {
  // Unmasked on purpose; wraps instead of overflowing for wild inputs.
  const uint32_t v = static_cast<uint32_t>(r) + static_cast<uint32_t>(g) * 256u +
                     static_cast<uint32_t>(b) * 65536u;
  return static_cast<int32_t>(v);
}

}  // namespace vilk
