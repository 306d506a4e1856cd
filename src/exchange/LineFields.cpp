#include "exchange/LineFields.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "util/MyFunc.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VILK_SSE2 1
#endif

namespace vilk {

namespace {

// What a unit does outside the literal part of a line.
enum Role : uint8_t { kKeep, kBlank, kQuote, kEquals, kDrop, kBreak, kHigh };

// Bytes: CR and LF end the line, bytes above 0x7F are not ASCII. Text
// units: the line has no break left, CR and LF are control characters like
// any other, and units above 0x7F are kept.
constexpr std::array<uint8_t, 256> MakeRoles(bool bytes) {
  std::array<uint8_t, 256> roles{};
  for (size_t c = 0; c < 0x20; ++c) roles[c] = kDrop;
  if (bytes) {
    for (size_t c = 0x80; c < 0x100; ++c) roles[c] = kHigh;
    roles['\r'] = kBreak;
    roles['\n'] = kBreak;
  }
  roles['\t'] = kBlank;
  roles[' '] = kBlank;
  roles['"'] = kQuote;
  roles['='] = kEquals;
  return roles;
}

constexpr std::array<uint8_t, 256> kByteRoles = MakeRoles(true);
constexpr std::array<uint8_t, 256> kTextRoles = MakeRoles(false);

uint8_t RoleOf(unsigned char c) {
  return kByteRoles[c];
}
uint8_t RoleOf(char16_t c) {
  return c < 0x100 ? kTextRoles[c] : static_cast<uint8_t>(kKeep);
}

bool IsBreak(unsigned char c) {
  return c == '\r' || c == '\n';
}

}  // namespace

void TLineFields::Split(TextView line) {
  if (buf_.size() < line.size()) buf_.resize(line.size());
  SplitUnits(line.data(), line.size(), line.size());
}

size_t TLineFields::SplitAsciiLine(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  if (buf_.size() < 256) buf_.resize(256);
  for (;;) {
    // The line's length is not known before its break is found: split into
    // the buffer as far as it reaches, and again into a larger one when the
    // line turns out longer.
    const size_t room = std::min(text.size(), buf_.size());
    const size_t length = SplitUnits(bytes, room, text.size());
    if (length != room || room == text.size() || IsBreak(bytes[room])) return length;
    buf_.resize(buf_.size() * 2);
  }
}

// Splits text[0..room) into the buffer (at least room units), stopping at a
// line break; past the 400th field the rest of the line up to n is only
// looked through for its break. Returns the line's length, room when it
// may go on, or npos at a byte above 0x7F.
template <typename Char>
size_t TLineFields::SplitUnits(const Char* const text, size_t room, size_t n) {
  char16_t* const base = buf_.data();
  char16_t* out = base;
  char16_t* field = out;  // start of the current field
  const Char* p = text;
  const Char* const end = text + room;
  size_t* const ends = ends_.data();
  int32_t count = 0;  // kept in a register, stored once at the end
  const auto finish = [&](const Char* at) {
    ends[count++] = static_cast<size_t>(out - base);
    count_ = count;
    return static_cast<size_t>(at - text);
  };
  while (p != end) {
    uint8_t role;
    while ((role = RoleOf(*p)) == kKeep) {
      *out++ = static_cast<char16_t>(*p);
      if (++p == end) return finish(p);
    }
    switch (role) {
      case kBlank:
        ++p;
        if (out == field) continue;
        ends[count++] = static_cast<size_t>(out - base);
        if (count == kMaxFields) {
          count_ = count;
          // That was the 400th field: the rest of the line is dropped.
          size_t i = static_cast<size_t>(p - text);
          if constexpr (sizeof(Char) == 1) {
            while (i < n && !IsBreak(text[i])) ++i;
          } else {
            i = n;
          }
          return i;
        }
        field = out;
        continue;
      case kQuote:
        ++p;
        break;
      case kEquals:
        ++p;
        *out++ = u'=';
        break;
      case kBreak:
        return finish(p);
      case kHigh:
        return std::string_view::npos;
      default:  // other control characters are dropped
        ++p;
        continue;
    }
    // The literal part: spaces and quotes belong to the text now; only
    // control characters (tabs included) are still dropped.
    for (; p != end; ++p) {
      const Char u = *p;
      if (u >= 0x20) {
        if (sizeof(Char) == 1 && u >= 0x80) return std::string_view::npos;
        *out++ = static_cast<char16_t>(u);
      } else if (sizeof(Char) == 1 && IsBreak(static_cast<unsigned char>(u))) {
        break;
      }
    }
    break;
  }
  return finish(p);
}

template size_t TLineFields::SplitUnits(const char16_t*, size_t, size_t);
template size_t TLineFields::SplitUnits(const unsigned char*, size_t, size_t);

namespace {

// Bit i is set when p[i] is not plain field text: a blank, a break, another
// control character, a quote, an equals sign or a byte above 0x7F. Sixteen
// bytes at once, the number of bits set in a line being about the number of
// its fields; past `n` (the end of the text) every bit is set.
uint32_t SpecialBytes(const char* p, size_t n) {
#ifdef VILK_SSE2
  if (n >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Signed bytes: below 0x21 are the blank, the controls and everything above 0x7F.
    const __m128i low = _mm_cmplt_epi8(x, _mm_set1_epi8(0x21));
    const __m128i marks =
        _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('"')), _mm_cmpeq_epi8(x, _mm_set1_epi8('=')));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(low, marks)));
  }
#endif
  const size_t k = n < 16 ? n : 16;
  uint32_t mask = 0xFFFFu << k;
  for (size_t i = 0; i < k; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c <= 0x20 || c >= 0x80 || c == '"' || c == '=') mask |= 1u << i;
  }
  return mask & 0xFFFFu;
}

#ifdef VILK_SSE2
// The value of the sixteen decimal digits in `d` (0..9 a byte, first byte
// most significant): pairs, fours and eights by multiply-add, the two
// eights joined in an integer.
uint64_t SixteenDigits(__m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i tens = _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10);
  const __m128i hundreds = _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100);
  const __m128i tenThousands = _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000);
  const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(d, zero), tens),
                                        _mm_madd_epi16(_mm_unpackhi_epi8(d, zero), tens));
  const __m128i fours = _mm_madd_epi16(pairs, hundreds);
  const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), tenThousands);
  const auto high = static_cast<uint32_t>(_mm_cvtsi128_si32(eights));
  const auto low = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
  return uint64_t{high} * 100000000u + low;
}

// What PlainDecimal finds for the unsigned field [p, p + n), 1 <= n <= 16,
// read as the sixteen bytes that end with it, without a branch per digit.
double SixteenBytesDecimal(const char* p, size_t n, bool& plain) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16));
  const __m128i lane = _mm_set_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const __m128i inField = _mm_cmpgt_epi8(lane, _mm_set1_epi8(static_cast<char>(15 - n)));
  const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
  const __m128i isDigit =
      _mm_and_si128(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d), inField);
  const auto digitBits = static_cast<uint32_t>(_mm_movemask_epi8(isDigit));
  const uint32_t fieldBits = static_cast<uint32_t>(_mm_movemask_epi8(inField));
  const uint32_t pointBits =
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('.')))) & fieldBits;
  plain = false;
  // Every byte a digit but for at most one point, and 1 to 15 digits.
  if ((digitBits | pointBits) != fieldBits || (pointBits & (pointBits - 1)) != 0) return 0;
  const size_t digits = n - (pointBits != 0 ? 1 : 0);
  if (digits == 0 || digits > 15) return 0;
  plain = true;
  const __m128i values = _mm_and_si128(d, isDigit);
  const uint64_t all = SixteenDigits(values);
  if (pointBits == 0) return static_cast<double>(all);
  // With the point read as a 0 digit, the whole part stands one place too
  // far left: take the fraction apart, shift the rest back by a tenth.
  const auto point = static_cast<size_t>(__builtin_ctz(pointBits));
  const __m128i afterPoint = _mm_cmpgt_epi8(lane, _mm_set1_epi8(static_cast<char>(point)));
  const uint64_t fraction = SixteenDigits(_mm_and_si128(values, afterPoint));
  const uint64_t mantissa = (all - fraction) / 10 + fraction;
  const double v = static_cast<double>(mantissa);
  return point < 15 ? v / detail::kPowersOf10[15 - point] : v;
}
#endif

}  // namespace

double TByteFields::Real(int32_t i) const {
  const std::string_view field = (*this)[i];
#ifdef VILK_SSE2
  const char* p = field.data();
  size_t n = field.size();
  const bool negative = n > 0 && p[0] == '-';
  if (n > 0 && (negative || p[0] == '+')) ++p, --n;
  if (n >= 1 && n <= 16 && static_cast<size_t>(p - readable_) + n >= 16) {
    bool plain = false;
    const double v = SixteenBytesDecimal(p, n, plain);
    if (plain) return negative ? -v : v;
    return TextToReal(field);
  }
#endif
  return FieldToReal(field);
}

size_t TByteFields::Split(std::string_view text, size_t before) {
  constexpr size_t kRefused = std::string_view::npos;
  readable_ = text.data() - before;
  const char* const base = text.data();
  const size_t n = text.size();
  size_t start = 0;  // of the current run of field bytes
  int32_t count = 0;
  const auto add = [&](size_t from, size_t to) {
    fields_[static_cast<size_t>(count++)] = std::string_view(base + from, to - from);
  };
  for (size_t chunk = 0;; chunk += 16) {
    for (uint32_t mask = SpecialBytes(base + chunk, n - chunk); mask != 0; mask &= mask - 1) {
      const size_t i = chunk + static_cast<size_t>(__builtin_ctz(mask));
      if (i >= n) {
        add(start, n);
        count_ = count;
        return n;
      }
      const char c = base[i];
      if (c == ' ' || c == '\t') {
        if (i > start) {
          add(start, i);
          // The 400th field before the end: what follows is dropped, which
          // TLineFields does.
          if (count == TLineFields::kMaxFields) return kRefused;
        }
        start = i + 1;
        continue;
      }
      if (c == '\r' || c == '\n') {
        add(start, i);
        count_ = count;
        return i;
      }
      // A quote opening a field, or an equals sign: the rest of the line is
      // the field's literal text, taken whole when it holds no control
      // character and nothing above 0x7F.
      if (c != '=' && !(c == '"' && i == start)) return kRefused;
      size_t end = i + 1;
      for (; end < n; ++end) {
        const auto u = static_cast<unsigned char>(base[end]);
        if (u < 0x20 || u >= 0x80) {
          if (u == '\r' || u == '\n') break;
          return kRefused;
        }
      }
      add(c == '"' ? i + 1 : start, end);
      count_ = count;
      return end;
    }
  }
}

}  // namespace vilk
