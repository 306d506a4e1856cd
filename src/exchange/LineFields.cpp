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

constexpr double kPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

namespace {

Text Widened(std::string_view ascii) {
  return Text(ascii.begin(), ascii.end());
}

// At most 15 digits with an optional sign and point: the digits as an
// integer and the power of ten are both exact doubles, so one division
// rounds correctly, to the value the general conversion finds. (Longer
// digit runs may wrap `digits`; they go the general way anyway.)
template <typename Char>
double PlainDecimal(std::basic_string_view<Char> field, bool& plain) {
  const Char* p = field.data();
  const Char* const end = p + field.size();
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const auto digitRun = [end](const Char* q, uint64_t& digits) {
    for (; q != end && static_cast<unsigned>(*q - '0') < 10; ++q)
      digits = digits * 10 + static_cast<uint64_t>(*q - '0');
    return q;
  };
  uint64_t digits = 0;
  const Char* const whole = p;
  p = digitRun(p, digits);
  std::ptrdiff_t count = p - whole, decimals = 0;
  if (p != end && *p == '.') {
    const Char* const fraction = ++p;
    p = digitRun(p, digits);
    decimals = p - fraction;
    count += decimals;
  }
  plain = p == end && count > 0 && count <= 15;
  if (!plain) return 0;
  double v = static_cast<double>(digits);
  if (decimals > 0) v /= kPowersOf10[decimals];
  return negative ? -v : v;
}

}  // namespace

double FieldToReal(TextView field) {
  bool plain = false;
  const double v = PlainDecimal(field, plain);
  return plain ? v : TextToReal(field);
}

double FieldToReal(std::string_view field) {
  bool plain = false;
  const double v = PlainDecimal(field, plain);
  return plain ? v : TextToReal(Widened(field));
}

int32_t FieldToInt(TextView field) {
  return TextToInt(field);
}

int32_t FieldToInt(std::string_view field) {
  // An optional sign and up to nine digits cannot overflow; anything else
  // goes the general way.
  size_t i = !field.empty() && (field[0] == '-' || field[0] == '+') ? 1 : 0;
  if (field.size() == i || field.size() - i > 9) return TextToInt(Widened(field));
  int32_t v = 0;
  for (; i < field.size(); ++i) {
    const auto d = static_cast<unsigned>(field[i] - '0');
    if (d >= 10) return TextToInt(Widened(field));
    v = v * 10 + static_cast<int32_t>(d);
  }
  return field[0] == '-' ? -v : v;
}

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

}  // namespace

size_t TByteFields::Split(std::string_view text) {
  constexpr size_t kRefused = std::string_view::npos;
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
