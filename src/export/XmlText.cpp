#include "export/XmlText.h"

#include "util/Text.h"

namespace vilk {

namespace {

// Letters of XML 1.0's first rules (BaseChar, Ideographic) among the
// ranges a Japanese drawing uses.
bool IsNameStart(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_') return true;
  return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFF) ||
         (c >= 0x3041 && c <= 0x3094) || (c >= 0x30A1 && c <= 0x30FA) || c == 0x3007 ||
         (c >= 0x3021 && c <= 0x3029) || (c >= 0x4E00 && c <= 0x9FA5);
}

bool IsNameChar(char16_t c) {
  if (IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.') return true;
  // Extenders: the iteration marks and the long vowel mark.
  return c == 0xB7 || c == 0x3005 || (c >= 0x3031 && c <= 0x3035) || c == 0x309D || c == 0x309E ||
         (c >= 0x30FC && c <= 0x30FE);
}

}  // namespace

std::string XmlNameOf(std::string_view utf8) {
  Text t = FromUtf8(utf8);
  Text name;
  for (size_t i = 0; i < t.size(); ++i) {
    const char16_t c = t[i];
    // A pair of surrogates is one character outside every kept range.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF)
      ++i;
    name += IsNameChar(c) ? c : u'_';
  }
  if (name.empty() || !IsNameStart(name[0])) name.insert(name.begin(), u'_');
  return ToUtf8(name);
}

std::string XmlEscaped(std::string_view utf8) {
  const Text t = FromUtf8(utf8);
  Text clean;
  clean.reserve(t.size());
  for (const char16_t c : t)
    clean += (c < 0x20 && c != u'\t') || c == 0xFFFE || c == 0xFFFF ? u'\uFFFD' : c;
  std::string out;
  for (const char c : ToUtf8(clean)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace vilk
