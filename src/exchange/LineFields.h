#pragma once
// Splitting one exchange-file line into fields, by the host's rules:
// spaces and tabs separate fields (runs of them make no empty fields), the
// first double quote is dropped and makes the rest of the line one field,
// the first equals sign is kept and does the same, and other control
// characters are dropped. A line ending in a blank has an empty last field.
#include <array>
#include <cstdint>
#include <string_view>

#include "util/MyFunc.h"
#include "util/Text.h"

namespace vilk {

namespace detail {

inline constexpr double kPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A sign, at most 15 digits and at most one point: the digits as an integer
// and the power of ten are both exact doubles, so one division rounds
// correctly, to the value the general conversion finds. `plain` is false
// for anything else.
template <typename Char>
double PlainDecimal(std::basic_string_view<Char> field, bool& plain) {
  const Char* const p = field.data();
  const size_t n = field.size();
  plain = false;
  if (n == 0 || n > 17) return 0;  // more than 15 digits, a sign and a point
  const bool negative = p[0] == '-';
  size_t i = negative || p[0] == '+' ? 1 : 0;
  const size_t first = i;
  size_t point = n;
  uint64_t digits = 0;
  for (; i < n; ++i) {
    const auto d = static_cast<unsigned>(p[i] - '0');
    if (d < 10) {
      digits = digits * 10 + d;
    } else if (p[i] == '.' && point == n) {
      point = i;
    } else {
      return 0;
    }
  }
  const size_t count = n - first - (point < n ? 1 : 0);
  if (count == 0 || count > 15) return 0;
  plain = true;
  double v = static_cast<double>(digits);
  if (point < n - 1) v /= kPowersOf10[n - 1 - point];
  return negative ? -v : v;
}

}  // namespace detail

// The number in a field, exactly as TextToReal reads it; the plain decimals
// that make up most of a file are read here, inline, without the general
// conversion. The byte form reads a field of ASCII bytes, one unit a byte.
template <typename Char>
double FieldToReal(std::basic_string_view<Char> field) {
  bool plain = false;
  const double v = detail::PlainDecimal(field, plain);
  return plain ? v : TextToReal(field);
}
inline double FieldToReal(TextView field) {
  return FieldToReal<char16_t>(field);
}
inline double FieldToReal(std::string_view field) {
  return FieldToReal<char>(field);
}

class TLineFields {
 public:
  // The host never writes more; the fields after the 400th of a longer line
  // are dropped, so that every rule sees at most this many.
  static constexpr int32_t kMaxFields = 400;

  // Splits `line` (without its line break), replacing the previous fields.
  // Buffers are reused from line to line: no allocation once they are warm.
  void Split(TextView line);

  // The same for the first line of `text`, bytes up to the first CR or LF,
  // when it is plain ASCII: each byte one unit, what it is in CP932, UTF-8
  // and UTF-16 alike. Returns the line's length (the position of its break,
  // or text.size()), or npos at a byte above 0x7F: the fields are then
  // unspecified, and the line has to be decoded and split as text.
  size_t SplitAsciiLine(std::string_view text);
  // Number of fields, at least 1 (a blank line has one empty field).
  int32_t Count() const { return count_; }

  // FieldToReal and TextToInt of field i.
  double Real(int32_t i) const { return FieldToReal((*this)[i]); }
  int32_t Int(int32_t i) const { return TextToInt((*this)[i]); }

  // Field i; the empty text for a field the line does not have.
  TextView operator[](int32_t i) const {
    // (count_ never exceeds kMaxFields; saying so keeps array-bounds checks quiet.)
    if (i < 0 || i >= count_ || i >= kMaxFields) return {};
    const size_t begin = i == 0 ? 0 : ends_[static_cast<size_t>(i) - 1];
    return TextView(buf_.data() + begin, ends_[static_cast<size_t>(i)] - begin);
  }

 private:
  template <typename Char>
  size_t SplitUnits(const Char* text, size_t room, size_t n);

  Text buf_;                               // all fields back to back
  std::array<size_t, kMaxFields> ends_{};  // end offset of each field in buf_
  int32_t count_ = 1;
};

// The common lines of a file, split in place: plain ASCII whose fields are
// runs of the line's own bytes. A line that needs more (a byte above 0x7F,
// a control character, a quote inside a field, more than 400 fields) is
// refused, to be split by TLineFields, which knows every rule.
class TByteFields {
 public:
  // Splits the first line of `text` (bytes up to the first CR or LF).
  // Returns the line's length, or npos when it is refused. The fields view
  // `text`, which must outlive their use. `before` bytes in front of `text`
  // belong to the same buffer and may be read too (numbers read sixteen
  // bytes at once, up to their last).
  size_t Split(std::string_view text, size_t before = 0);

  int32_t Count() const { return count_; }

  std::string_view operator[](int32_t i) const {
    if (i < 0 || i >= count_ || i >= TLineFields::kMaxFields) return {};
    return fields_[static_cast<size_t>(i)];
  }

  // FieldToReal and TextToInt of field i.
  double Real(int32_t i) const;
  int32_t Int(int32_t i) const { return TextToInt((*this)[i]); }

 private:
  std::array<std::string_view, TLineFields::kMaxFields> fields_{};
  int32_t count_ = 1;
  const char* readable_ = nullptr;  // first byte that may be read
};

}  // namespace vilk
