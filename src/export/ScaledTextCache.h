#pragma once
// WriteScaled (or WriteScaledShort) for one document's scale and decimals,
// with the texts of the values met lately kept: a drawing repeats its
// coordinates (a wall's height at each corner, a building's corners in item
// after item), and a text found again is copied instead of formatted again.
// The text depends on the value's bits alone once q and the decimals are
// fixed, so a text kept is the text the formatter would write.
#include <cstdint>
#include <cstring>
#include <memory>

#include "export/NumberFormat.h"

namespace vilk {

class ScaledTextCache {
 public:
  // `short_texts`: WriteScaledShort's texts, else WriteScaled's.
  ScaledTextCache(double q, int32_t decimals, bool short_texts = false);

  // WriteScaled(p, x, q, decimals) (or WriteScaledShort): p has room for
  // kMaxDecimalText bytes.
  char* Write(char* p, double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    Entry& e = entries_[Slot(bits)];
    // An empty entry has size 0, so whatever bits it holds never match.
    if (e.bits == bits && e.size != 0) {
      std::memcpy(p, e.text, sizeof e.text);
      return p + e.size;
    }
    return Miss(p, x, bits, e);
  }

 private:
  // A coordinate's text is short; a longer one is written every time.
  struct Entry {
    uint64_t bits = 0;
    char text[23] = {};
    uint8_t size = 0;
  };
  // 4096 entries (128 KB): the values of several hundred items in a row.
  static constexpr int kSlotBits = 12;

  static size_t Slot(uint64_t bits) {
    // Coordinates differ in their high mantissa bits; the multiply carries
    // them into the top bits, which pick the slot.
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ULL) >> (64 - kSlotBits));
  }
  char* Miss(char* p, double x, uint64_t bits, Entry& e);

  double q_;
  int32_t decimals_;
  bool short_;
  std::unique_ptr<Entry[]> entries_;
};

}  // namespace vilk
