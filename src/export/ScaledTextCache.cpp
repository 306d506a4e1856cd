/*
 * Sets up the table and handles its misses: the text is formatted straight into the caller's
 * buffer, then kept in place of the slot's previous value.
 */
#include "export/ScaledTextCache.h"

namespace vilk {

ScaledTextCache::ScaledTextCache(double q, int32_t decimals, bool short_texts)
    : q_(q), decimals_(decimals), short_(short_texts), entries_(new Entry[size_t{1} << kSlotBits]) {}

char* ScaledTextCache::Miss(char* p, double x, uint64_t bits, Entry& e) {
  char* end = short_ ? WriteScaledShort(p, x, q_, decimals_) : WriteScaled(p, x, q_, decimals_);
  // A refused value is refused again each time it comes.
  if (end == nullptr) return nullptr;
  const size_t size = static_cast<size_t>(end - p);
  // A text over 23 bytes leaves the slot's older entry valid.
  if (size <= sizeof e.text) {
    e.bits = bits;
    std::memcpy(e.text, p, size);
    e.size = static_cast<uint8_t>(size);
  }
  return end;
}

}  // namespace vilk
