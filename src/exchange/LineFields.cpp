#include "exchange/LineFields.h"

#include <type_traits>

#include "util/MyFunc.h"

namespace vilk {

namespace {

// What a unit below 0x80 does outside the literal part of a line.
enum Role : uint8_t { kKeep, kBlank, kQuote, kEquals, kDrop };

constexpr std::array<uint8_t, 128> MakeRoles() {
  std::array<uint8_t, 128> roles{};
  for (size_t c = 0; c < 0x20; ++c) roles[c] = kDrop;
  roles['\t'] = kBlank;
  roles[' '] = kBlank;
  roles['"'] = kQuote;
  roles['='] = kEquals;
  return roles;
}

constexpr std::array<uint8_t, 128> kRoles = MakeRoles();

constexpr double kPowersOf10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

double FieldToReal(TextView field) {
  // At most 15 digits with an optional sign and point: the digits as an
  // integer and the power of ten are both exact doubles, so one division
  // rounds correctly, to the value the general conversion finds.
  const char16_t* p = field.data();
  const char16_t* const end = p + field.size();
  bool negative = false;
  if (p != end && (*p == u'-' || *p == u'+')) negative = *p++ == u'-';
  uint64_t digits = 0;
  int32_t count = 0, decimals = 0;
  for (; p != end && *p >= u'0' && *p <= u'9' && count <= 15; ++p, ++count)
    digits = digits * 10 + static_cast<uint64_t>(*p - u'0');
  if (p != end && *p == u'.') {
    for (++p; p != end && *p >= u'0' && *p <= u'9' && count <= 15; ++p, ++count, ++decimals)
      digits = digits * 10 + static_cast<uint64_t>(*p - u'0');
  }
  if (p != end || count == 0 || count > 15) return TextToReal(field);
  const double v = static_cast<double>(digits) / kPowersOf10[decimals];
  return negative ? -v : v;
}

void TLineFields::Split(TextView line) { SplitUnits(line.data(), line.size()); }

bool TLineFields::SplitAscii(std::string_view line) {
  return SplitUnits(reinterpret_cast<const unsigned char*>(line.data()), line.size());
}

template <typename Char>
bool TLineFields::SplitUnits(const Char* p, size_t n) {
  static_assert(std::is_unsigned_v<Char>);
  // Bytes above 0x7F are not ASCII and stop the split; text units are kept.
  constexpr bool kBytes = sizeof(Char) == 1;
  // No field text is longer than the line: write straight into the buffer.
  if (buf_.size() < n) buf_.resize(n);
  char16_t* const base = buf_.data();
  char16_t* out = base;
  char16_t* field = out;  // start of the current field
  const Char* const end = p + n;
  count_ = 0;
  bool literal = false;
  while (p != end) {
    const Char c = *p++;
    if (c >= 0x80) {
      if (kBytes) return false;
      *out++ = static_cast<char16_t>(c);
      continue;
    }
    switch (kRoles[c]) {
      case kKeep:
        *out++ = static_cast<char16_t>(c);
        continue;
      case kBlank:
        if (out == field) continue;
        ends_[static_cast<size_t>(count_++)] = static_cast<size_t>(out - base);
        // That was the 400th field: the rest of the line is dropped.
        if (count_ == kMaxFields) return true;
        field = out;
        continue;
      case kQuote:
        literal = true;
        break;
      case kEquals:
        *out++ = u'=';
        literal = true;
        break;
      default:  // other control characters are dropped
        continue;
    }
    break;  // the literal part begins
  }
  if (literal) {
    // Spaces and quotes belong to the text now; only control characters
    // (tabs included) are still dropped.
    while (p != end) {
      const Char c = *p++;
      if (c >= 0x80 && kBytes) return false;
      if (c >= 0x20) *out++ = static_cast<char16_t>(c);
    }
  }
  ends_[static_cast<size_t>(count_++)] = static_cast<size_t>(out - base);
  return true;
}

template bool TLineFields::SplitUnits(const char16_t*, size_t);
template bool TLineFields::SplitUnits(const unsigned char*, size_t);

}  // namespace vilk
