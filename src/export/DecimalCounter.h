#pragma once
// A count kept as its decimal text, for documents that write consecutive
// indices: the next number is a carry through the last digits, not a
// conversion of the whole value.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vilk {

class DecimalCounter {
 public:
  // Room Write needs at its destination.
  static constexpr size_t kRoom = 24;

  explicit DecimalCounter(uint64_t start);

  // Writes the present value's digits at `p` (room for kRoom bytes);
  // returns their end.
  char* Write(char* p) const {
    std::memcpy(p, digits_, kRoom);
    return p + size_;
  }

  // One more: ...x9 becomes ...(x+1)0, and all nines one digit longer.
  void Next() {
    size_t i = size_;
    while (i > 0 && digits_[i - 1] == '9') digits_[--i] = '0';
    if (i > 0) {
      ++digits_[i - 1];
      return;
    }
    digits_[0] = '1';
    digits_[size_++] = '0';
  }

 private:
  // The digits, the most significant first; a uint64_t has at most 20.
  char digits_[kRoom] = {};
  size_t size_ = 0;
};

}  // namespace vilk
