/*
 * Converts the start value to digits once; Next then only carries.
 */
#include "export/DecimalCounter.h"

#include <charconv>

namespace vilk {

DecimalCounter::DecimalCounter(uint64_t start) {
  size_ = static_cast<size_t>(std::to_chars(digits_, digits_ + kRoom, start).ptr - digits_);
}

}  // namespace vilk
