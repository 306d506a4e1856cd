#pragma once
// Splitting one exchange-file line into fields, by the host's rules:
// spaces and tabs separate fields (runs of them make no empty fields), the
// first double quote is dropped and makes the rest of the line one field,
// the first equals sign is kept and does the same, and other control
// characters are dropped. A line ending in a blank has an empty last field.
#include <array>
#include <cstdint>
#include <string_view>

#include "util/Text.h"

namespace vilk {

// The number in a field, exactly as TextToReal reads it; the plain decimals
// that make up most of a file are read without the general conversion.
// The byte forms read a field of ASCII bytes, one unit a byte.
double FieldToReal(TextView field);
double FieldToReal(std::string_view field);
// The same for TextToInt.
int32_t FieldToInt(TextView field);
int32_t FieldToInt(std::string_view field);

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
  // `text`, which must outlive their use.
  size_t Split(std::string_view text);

  int32_t Count() const { return count_; }

  std::string_view operator[](int32_t i) const {
    if (i < 0 || i >= count_ || i >= TLineFields::kMaxFields) return {};
    return fields_[static_cast<size_t>(i)];
  }

 private:
  std::array<std::string_view, TLineFields::kMaxFields> fields_{};
  int32_t count_ = 1;
};

}  // namespace vilk
