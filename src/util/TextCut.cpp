// Cutting, searching and classifying text; positions count UTF-16 units.
#include "util/MyFunc.h"

namespace vilk {

namespace {

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// What StripSpaces takes out: blanks, control characters and the
// ideographic space.
bool IsStrippedSpace(char16_t c) { return c <= 0x20 || c == 0x3000; }

}  // namespace

int32_t TextLength(TextView s) { return static_cast<int32_t>(s.size()); }

Text CharAt(TextView s, int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= s.size()) return Text();
  return Text(1, s[static_cast<size_t>(i)]);
}

int32_t FindText(TextView sub, TextView s) {
  if (sub.empty() || s.empty()) return -1;
  const size_t pos = s.find(sub);
  return pos == TextView::npos ? -1 : static_cast<int32_t>(pos);
}

Text TextFrom(TextView s, int32_t start) {
  if (start <= 0) return Text(s);
  if (static_cast<size_t>(start) >= s.size()) return Text();
  return Text(s.substr(static_cast<size_t>(start)));
}

Text TextMid(TextView s, int32_t start, int32_t count) {
  if (count < 0) return Text();
  if (start < 0) start = 0;
  if (static_cast<size_t>(start) >= s.size()) return Text();
  return Text(s.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

Text LowerText(TextView s) {
  Text out(s);
  for (auto& c : out) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xFF21 && c <= 0xFF3A)) c = static_cast<char16_t>(c + 0x20);
  }
  return out;
}

Text StripSpaces(TextView s) {
  Text out;
  out.reserve(s.size());
  for (const char16_t c : s) {
    if (!IsStrippedSpace(c)) out.push_back(c);
  }
  return out;
}

bool IsBlank(TextView s) {
  for (const char16_t c : s) {
    if (!IsStrippedSpace(c)) return false;
  }
  return true;
}

Text Trim(TextView s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && s[b] <= 0x20) ++b;
  while (e > b && s[e - 1] <= 0x20) --e;
  return Text(s.substr(b, e - b));
}

bool IsHalfWidthChar(TextView s) {
  if (s.empty()) return false;
  // A longer text is compared as a whole against the same bounds.
  return (s >= TextView(u" ") && s <= TextView(u"~")) ||
         (s >= TextView(u"\uFF61") && s <= TextView(u"\uFF9F"));
}

int32_t SurrogateKind(TextView s, int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= s.size()) return -1;
  const auto target = static_cast<size_t>(i);
  // Pairs form only inside a run of surrogate units, so scanning from the
  // start of the run gives what a scan from position 0 gives.
  size_t p = target;
  while (p > 0 && (IsHigh(s[p - 1]) || IsLow(s[p - 1]))) --p;
  while (p <= target) {
    if (IsHigh(s[p]) && p + 1 < s.size() && IsLow(s[p + 1])) {
      if (p == target) return 1;
      if (p + 1 == target) return 2;
      p += 2;
    } else {
      if (p == target) return 0;
      ++p;
    }
  }
  return 0;
}

int32_t SurrogateKindOfFirst(TextView s) {
  if (s.empty()) return 0;
  if (IsHigh(s[0])) return 1;
  if (IsLow(s[0])) return 2;
  return 0;
}

bool LevelDirective(TextView lowered, double& level) {
  if (FindText(u"#lv", lowered) != 0) return false;
  Text rest = TextFrom(lowered, 3);
  const int32_t comma = FindText(u",", rest);
  if (comma >= 0) rest = TextMid(rest, 0, comma);
  level = TextToReal(StripSpaces(rest));
  return true;
}

}  // namespace vilk
