#include "export/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "util/MyFunc.h"

namespace vilk {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr uint64_t kTen17 = 100000000000000000ULL;
constexpr uint64_t kTen18 = 1000000000000000000ULL;

constexpr uint64_t Pow(uint64_t base, int e) {
  uint64_t r = 1;
  for (int i = 0; i < e; ++i) r *= base;
  return r;
}

constexpr uint64_t kPow10[19] = {Pow(10, 0),  Pow(10, 1),  Pow(10, 2),  Pow(10, 3),  Pow(10, 4),
                                 Pow(10, 5),  Pow(10, 6),  Pow(10, 7),  Pow(10, 8),  Pow(10, 9),
                                 Pow(10, 10), Pow(10, 11), Pow(10, 12), Pow(10, 13), Pow(10, 14),
                                 Pow(10, 15), Pow(10, 16), Pow(10, 17), Pow(10, 18)};

// 5^s up to s = 27, the largest that fits 64 bits.
constexpr int kMaxPow5 = 27;
constexpr uint64_t kPow5[kMaxPow5 + 1] = {
    Pow(5, 0),  Pow(5, 1),  Pow(5, 2),  Pow(5, 3),  Pow(5, 4),  Pow(5, 5),  Pow(5, 6),
    Pow(5, 7),  Pow(5, 8),  Pow(5, 9),  Pow(5, 10), Pow(5, 11), Pow(5, 12), Pow(5, 13),
    Pow(5, 14), Pow(5, 15), Pow(5, 16), Pow(5, 17), Pow(5, 18), Pow(5, 19), Pow(5, 20),
    Pow(5, 21), Pow(5, 22), Pow(5, 23), Pow(5, 24), Pow(5, 25), Pow(5, 26), Pow(5, 27)};

// A positive value taken to 18 significant digits: digits * 10^(exp10 - 17)
// with 10^17 <= digits < 10^18.
struct Decimal18 {
  uint64_t digits = 0;
  int32_t exp10 = 0;
};

// floor(m * 2^e2 * 10^s) and whether the rest is at least one half, for
// 0 <= s <= 27 (m * 5^s then fits 128 bits).
void ScaleExact(uint64_t m, int e2, int s, uint64_t& q, bool& half_or_more) {
  const U128 prod = static_cast<U128>(m) * kPow5[s];
  const int shift = s + e2;  // 10^s = 5^s * 2^s
  if (shift >= 0) {
    q = static_cast<uint64_t>(prod << shift);
    half_or_more = false;
    return;
  }
  const int r = -shift;
  if (r >= 128) {
    q = 0;
    half_or_more = false;
    return;
  }
  q = static_cast<uint64_t>(prod >> r);
  const U128 rest = prod & ((static_cast<U128>(1) << r) - 1);
  half_or_more = rest >= (static_cast<U128>(1) << (r - 1));
}

// floor(log10(2^k)) for |k| <= 2620, in integers.
constexpr int FloorLog10Pow2(int k) {
  return (k * 315653) >> 20;
}

// m * 2^e2 (2^63 <= m < 2^64) taken to 18 digits; exact for
// 2e-9 <= m * 2^e2 < 1e18, which covers every coordinate a drawing gives.
Decimal18 Exact18(uint64_t m, int e2) {
  // Never above floor(log10(a)), at most one below it (2^(e-1) <= a < 2^e).
  int d = FloorLog10Pow2(e2 + 63);
  uint64_t q = 0;
  bool up = false;
  for (;;) {
    ScaleExact(m, e2, 17 - d, q, up);
    if (q >= kTen18) {
      ++d;
      continue;
    }
    break;
  }
  if (up) ++q;
  if (q == kTen18) {
    q = kTen17;
    ++d;
  }
  return {q, d};
}

// The significand and exponent of a positive extended value: a = m * 2^e2
// with 2^63 <= m < 2^64.
void Split(long double a, uint64_t& m, int& e2) {
  int e = 0;
  const long double fr = std::frexp(a, &e);  // a = fr * 2^e, 0.5 <= fr < 1
  m = static_cast<uint64_t>(std::ldexp(fr, 64));
  e2 = e - 64;
}

// |x| * |q| rounded to 64 significant bits with ties to even, exactly as
// the extended-precision product of two doubles is: m * 2^e2 with
// 2^63 <= m < 2^64. Done in integers, which spares the x87 unit's slow
// instructions; false for zero, subnormal or non-finite factors, which
// take the extended path.
bool ExtendedProduct(double x, double q, uint64_t& m, int& e2) {
  const auto bits = [](double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  const uint64_t bx = bits(x), bq = bits(q);
  const int ex = static_cast<int>((bx >> 52) & 0x7FF), eq = static_cast<int>((bq >> 52) & 0x7FF);
  if (ex == 0 || eq == 0 || ex == 0x7FF || eq == 0x7FF) return false;
  constexpr uint64_t kHidden = uint64_t{1} << 52;
  const uint64_t mx = (bx & (kHidden - 1)) | kHidden, mq = (bq & (kHidden - 1)) | kHidden;
  // 2^104 <= p < 2^106: the top bit is bit 104 or 105.
  const U128 p = static_cast<U128>(mx) * mq;
  const int shift = (p >> 105) != 0 ? 42 : 41;
  m = static_cast<uint64_t>(p >> shift);
  const U128 rest = p & ((static_cast<U128>(1) << shift) - 1);
  const U128 half = static_cast<U128>(1) << (shift - 1);
  e2 = (ex - 1075) + (eq - 1075) + shift;
  if (rest > half || (rest == half && (m & 1) != 0)) {
    if (++m == 0) {
      m = uint64_t{1} << 63;
      ++e2;
    }
  }
  return true;
}

// Any finite positive value: the 40 leading digits of the exact expansion,
// cut to 18 with halves away from zero. Rare (tiny or huge values).
Decimal18 Slow18(long double a) {
  char buf[128];
  const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 39);
  const char* p = buf;
  uint64_t q = 0;
  int taken = 0;
  int next = 0;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (*p < '0' || *p > '9') continue;
    if (taken < 18) {
      q = q * 10 + static_cast<uint64_t>(*p - '0');
      ++taken;
    } else if (taken == 18) {
      next = *p - '0';
      ++taken;
    }
  }
  int exp10 = 0;
  if (p < res.ptr) std::from_chars(p[1] == '+' ? p + 2 : p + 1, res.ptr, exp10);
  if (next >= 5) ++q;
  if (q == kTen18) {
    q = kTen17;
    ++exp10;
  }
  return {q, exp10};
}

char* WriteZero(char* p, int32_t n) {
  *p++ = '0';
  if (n > 0) {
    *p++ = '.';
    std::memset(p, '0', static_cast<size_t>(n));
    p += n;
  }
  return p;
}

// Writes the value (dig followed by `zeros` zeros) * 10^-n to `to`, which
// holds at least len + zeros + n + 3 characters; returns the end.
char* WriteFixed(char* to, bool negative, const char* dig, size_t len, size_t zeros, size_t n) {
  const auto fill = [&to](size_t count, char c) {
    for (size_t i = 0; i < count; ++i) *to++ = c;
  };
  const auto copy = [&to](const char* from, size_t count) {
    for (size_t i = 0; i < count; ++i) *to++ = from[i];
  };
  if (negative) *to++ = '-';
  const size_t total = len + zeros;
  if (total <= n) {
    *to++ = '0';
    *to++ = '.';
    fill(n - total, '0');
    copy(dig, len);
    fill(zeros, '0');
    return to;
  }
  const size_t int_len = total - n;
  if (int_len <= len) {
    copy(dig, int_len);
    if (n > 0) {
      *to++ = '.';
      copy(dig + int_len, len - int_len);
      fill(zeros, '0');
    }
  } else {
    copy(dig, len);
    fill(int_len - len, '0');
    if (n > 0) {
      *to++ = '.';
      fill(n, '0');
    }
  }
  return to;
}

}  // namespace

int32_t DecimalsFromText(TextView text) {
  return std::clamp(TextToInt(text), int32_t{0}, kMaxDecimals);
}

namespace {

// digits / 10^K with halves up. A function per K, so that each division
// is by a constant, which the compiler turns into a multiply (a division
// by a variable was the slowest step of a coordinate's text).
template <int K>
uint64_t RoundedDivBy(uint64_t digits) {
  if constexpr (K == 0) {
    return digits;
  } else {
    constexpr uint64_t unit = kPow10[K];
    return digits / unit + (digits % unit >= unit / 2 ? 1 : 0);
  }
}

template <int... K>
constexpr std::array<uint64_t (*)(uint64_t), sizeof...(K)> RoundedDivTable(
    std::integer_sequence<int, K...>) {
  return {RoundedDivBy<K>...};
}

// digits / 10^k with halves up, 0 <= k <= 18.
uint64_t RoundedDiv(uint64_t digits, int k) {
  static constexpr auto kTable = RoundedDivTable(std::make_integer_sequence<int, 19>{});
  return kTable[static_cast<size_t>(k)](digits);
}

// Writes the 18-digit value v, negative when `negative`, rounded at the
// n-th decimal (0..12) with halves away from zero; returns the end.
char* WriteRounded(char* p, bool negative, const Decimal18& v, int32_t n) {
  // value = digits * 10^(exp10 - 17); k digits fall below the n-th decimal.
  const int k = 17 - v.exp10 - n;
  char dig[24];
  if (k <= 0) {
    const auto r = std::to_chars(dig, dig + sizeof dig, v.digits);
    return WriteFixed(p, negative, dig, static_cast<size_t>(r.ptr - dig), static_cast<size_t>(-k),
                      static_cast<size_t>(n));
  }
  uint64_t kept = 0;
  if (k <= 18) kept = RoundedDiv(v.digits, k);
  if (kept == 0) return WriteZero(p, n);
  // kept * 10^-n: the digits written in place, then the point put among
  // them (or zeros before them), which spares a copy through `dig`.
  if (negative) *p++ = '-';
  const size_t len = static_cast<size_t>(std::to_chars(p, p + 20, kept).ptr - p);
  const size_t decimals = static_cast<size_t>(n);
  if (decimals == 0) return p + len;
  if (len > decimals) {
    char* point = p + (len - decimals);
    std::memmove(point + 1, point, decimals);
    *point = '.';
    return p + len + 1;
  }
  std::memmove(p + 2 + (decimals - len), p, len);
  p[0] = '0';
  p[1] = '.';
  std::memset(p + 2, '0', decimals - len);
  return p + 2 + decimals;
}

// The extended product's text, every step from it.
char* WriteScaledExtended(char* p, double x, double q, int32_t n) {
  const long double prod = static_cast<long double>(x) * static_cast<long double>(q);
  // The extended product reaches far beyond a double; every reader of the
  // document holds doubles, which would read such digits as infinity.
  if (!(std::fabs(prod) <= std::numeric_limits<double>::max())) return nullptr;
  n = std::clamp(n, int32_t{0}, kMaxDecimals);
  const long double a = std::fabs(prod);
  // Below 1e-14 nothing reaches the 12th decimal, even after the cut to 18
  // digits; this also catches negative zero.
  if (a < 1e-14L) return WriteZero(p, n);
  Decimal18 v;
  if (a >= 2e-9L && a < 1e18L) {
    uint64_t m = 0;
    int e2 = 0;
    Split(a, m, e2);
    v = Exact18(m, e2);
  } else {
    v = Slow18(a);
  }
  return WriteRounded(p, prod < 0, v, n);
}

// Appends the text a writer made at `text`, unless it refused (nullptr).
bool AppendText(std::string& out, const char* text, const char* end) {
  if (end == nullptr) return false;
  out.append(text, end);
  return true;
}

}  // namespace

bool AppendScaledExtended(std::string& out, double x, double q, int32_t n) {
  char text[kMaxDecimalText];
  return AppendText(out, text, WriteScaledExtended(text, x, q, n));
}

char* WriteScaled(char* p, double x, double q, int32_t n) {
  // The double product lies within a relative 2^-53 of the extended one,
  // so inside these bounds the extended product is inside the range where
  // Exact18 holds; outside them, and for factors that are zero, subnormal
  // or not finite, the extended path decides.
  const double estimate = std::fabs(x * q);
  uint64_t m = 0;
  int e2 = 0;
  if (!(estimate >= 3e-9 && estimate <= 9e17) || !ExtendedProduct(x, q, m, e2))
    return WriteScaledExtended(p, x, q, n);
  return WriteRounded(p, std::signbit(x) != std::signbit(q), Exact18(m, e2),
                      std::clamp(n, int32_t{0}, kMaxDecimals));
}

bool AppendScaled(std::string& out, double x, double q, int32_t n) {
  char text[kMaxDecimalText];
  return AppendText(out, text, WriteScaled(text, x, q, n));
}

char* WriteScaledShort(char* p, double x, double q, int32_t n) {
  char* end = WriteScaled(p, x, q, n);
  // A point is written with decimals alone; the zeros then end at it at
  // the latest.
  if (end == nullptr || std::clamp(n, int32_t{0}, kMaxDecimals) == 0) return end;
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  return end;
}

bool AppendScaledShort(std::string& out, double x, double q, int32_t n) {
  char text[kMaxDecimalText];
  return AppendText(out, text, WriteScaledShort(text, x, q, n));
}

std::string ColourComponentText(uint32_t c) {
  const double v = RoundDecimal(3, 0, static_cast<double>(c) / 255.0);
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

namespace {

// The digits of `units` / 10^decimals: trailing zeros of the decimals left
// out, the point kept after the last digit when asked; returns the end.
char* WriteFixedUnits(char* p, bool negative, uint64_t units, int32_t decimals, bool keep_point) {
  const uint64_t whole = units / kPow10[decimals];
  uint64_t frac = units % kPow10[decimals];
  if (negative && units != 0) *p++ = '-';
  p = std::to_chars(p, p + 20, whole).ptr;
  if (frac == 0) {
    if (keep_point) *p++ = '.';
    return p;
  }
  // The decimals without their trailing zeros.
  int32_t digits = decimals;
  while (frac % 10 == 0) {
    frac /= 10;
    --digits;
  }
  *p++ = '.';
  for (int32_t i = digits - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return p + digits;
}

}  // namespace

char* WriteDecimal(char* p, double v, int32_t decimals, bool keep_point) {
  if (!std::isfinite(v)) return nullptr;
  static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4,  1e5,  1e6,
                                      1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  decimals = std::clamp(decimals, int32_t{0}, kMaxDecimals);
  // The common case in integers: the product is within half an ulp of the
  // exact value, so unless it lies that close to a half its rounding is the
  // exact value's (the same digits as std::to_chars below).
  const double scaled = std::fabs(v) * kScale[decimals];
  if (scaled < 0x1p53) {
    const double whole = std::floor(scaled);
    const double frac = scaled - whole;
    if (std::fabs(frac - 0.5) > scaled * 0x1p-50 + 0x1p-1000)
      return WriteFixedUnits(p, v < 0, static_cast<uint64_t>(whole) + (frac > 0.5 ? 1 : 0),
                             decimals, keep_point);
  }
  char buf[kMaxDecimalText];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  char* end = r.ptr;
  char* point = std::find(buf, end, '.');
  if (point != end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.' && !keep_point) --end;
  } else if (keep_point) {
    *end++ = '.';
  }
  const char* begin = buf;
  if (buf[0] == '-' && std::all_of(buf + 1, end, [](char c) { return c == '0' || c == '.'; }))
    ++begin;
  std::memcpy(p, begin, static_cast<size_t>(end - begin));
  return p + (end - begin);
}

bool AppendDecimal(std::string& out, double v, int32_t decimals, bool keep_point) {
  char buf[kMaxDecimalText];
  char* end = WriteDecimal(buf, v, decimals, keep_point);
  if (end == nullptr) return false;
  out.append(buf, static_cast<size_t>(end - buf));
  return true;
}

void AppendUnsigned(std::string& out, uint64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendHex(std::string& out, uint64_t v, int digits) {
  for (int i = digits - 1; i >= 0; --i) out += "0123456789ABCDEF"[(v >> (4 * i)) & 15];
}

}  // namespace vilk
