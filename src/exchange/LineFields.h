#pragma once
// Splitting one exchange-file line into fields, by the host's rules:
// spaces and tabs separate fields (runs of them make no empty fields), the
// first double quote is dropped and makes the rest of the line one field,
// the first equals sign is kept and does the same, and other control
// characters are dropped. A line ending in a blank has an empty last field.
#include <cstdint>
#include <vector>

#include "util/Text.h"

namespace vilk {

class TLineFields {
 public:
  // The host never writes more; the fields after the 400th of a longer line
  // are dropped, so that every rule sees at most this many.
  static constexpr int32_t kMaxFields = 400;

  // Splits `line` (without its line break), replacing the previous fields.
  // Buffers are reused from line to line: no allocation once they are warm.
  void Split(TextView line);

  // Number of fields, at least 1 (a blank line has one empty field).
  int32_t Count() const { return static_cast<int32_t>(ends_.size()); }

  // Field i; the empty text for a field the line does not have.
  TextView operator[](int32_t i) const {
    if (i < 0 || i >= Count()) return {};
    const size_t begin = i == 0 ? 0 : ends_[static_cast<size_t>(i) - 1];
    return TextView(buf_).substr(begin, ends_[static_cast<size_t>(i)] - begin);
  }

 private:
  Text buf_;                  // all fields back to back
  std::vector<size_t> ends_;  // end offset of each field in buf_
};

}  // namespace vilk
