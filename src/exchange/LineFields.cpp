#include "exchange/LineFields.h"

namespace vilk {

void TLineFields::Split(TextView line) {
  buf_.clear();
  ends_.clear();
  size_t start = 0;  // offset of the current field in buf_
  bool literal = false;
  for (const char16_t c : line) {
    if (literal) {
      // Spaces and quotes belong to the text now; only control characters
      // (tabs included) are still dropped.
      if (c >= u' ') buf_.push_back(c);
      continue;
    }
    if (c == u'"') {
      literal = true;
    } else if (c == u'=') {
      buf_.push_back(c);
      literal = true;
    } else if (c == u' ' || c == u'\t') {
      if (buf_.size() > start) {
        if (static_cast<int32_t>(ends_.size()) + 1 >= kMaxFields) {
          // The current field would be the 401st.
          ends_.push_back(buf_.size());
          return;
        }
        ends_.push_back(buf_.size());
        start = buf_.size();
      }
    } else if (c >= u' ') {
      buf_.push_back(c);
    }
  }
  ends_.push_back(buf_.size());
}

}  // namespace vilk
