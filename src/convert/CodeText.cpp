// Code texts: finding the one at a point, its normal form, and its items.
#include "convert/Make3DData.h"
#include "util/MyFunc.h"

namespace vilk {

Text NormalizeCodeText(TextView st) {
  Text s(st);
  const double v = TextToReal(Trim(s));
  const bool has_comma = FindText(u",", s) >= 0;
  if (v > 1e-10) {
    if (!has_comma) s += u",0";
  } else if (v < 1e-10) {
    // A label before a minus ("GL-300") is dropped.
    const int32_t minus = FindText(u"-", s);
    if (minus > 0) s = TextFrom(s, minus);
    if (FindText(u",", s) < 0) s = s + u"," + s;
  }
  return s;
}

Text TConverter::FindCodeText(int32_t k, double x, double y) {
  const int32_t i = index_active_ ? index_.Find(k, x, y) : ScanCodeText(JG, k, x, y);
  if (OnCodeTextLookup) OnCodeTextLookup(k, x, y, i);
  if (i < 0) return Text();
  TJwwEntText& t = JG.EntText[i];
  if (t.no == 8) t.st = NormalizeCodeText(t.st);
  return t.st;
}

int32_t SplitCodeText(TextView text, CodeItems& list) {
  if (Trim(text).empty()) return 0;
  for (Text& item : list) item.clear();
  // Leaves the last entry free so the count below can always look at it.
  constexpr int32_t kLastItem = kCodeListSize - 2;
  int32_t j = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n && j < kLastItem; ++i) {
    const char16_t c = text[i];
    // A surrogate pair is one character, never half-width: it joins the item.
    // (Checked locally: SurrogateKind rescans from the start on every call.)
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      list[j].append(text.substr(i, 2));
      ++i;
      continue;
    }
    if (!IsHalfWidthChar(text.substr(i, 1))) {
      list[j] += c;
    } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
      if (!list[j].empty()) ++j;
      const bool keep = c == u'D' || c == u'T' || c >= u'a';
      list[j].push_back(keep ? c : static_cast<char16_t>(c - u'A' + u'a'));
      ++j;
    } else if (c == u',') {
      if (list[j].empty()) list[j].push_back(u'0');
      ++j;
    } else if (c != u' ') {
      list[j] += c;
    }
  }
  return list[j].empty() ? j : j + 1;
}

}  // namespace vilk
