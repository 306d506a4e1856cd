/*
 * Builds the short number, colour and attribute texts the drawing writers put together;
 * AppendDecimal trims in a local buffer, so a failure leaves the output untouched.
 */
#include "export/DrawingText.h"

#include <charconv>
#include <cmath>

#include "export/XmlText.h"

namespace vilk {

bool AppendDecimal(std::string& out, double v, int decimals) {
  if (!std::isfinite(v)) return false;
  // Room for the 309 digits of the largest double, its sign, the point and up to 89 decimals.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return false;
  char* end = r.ptr;
  // Without a point the zeros are significant: 100 at no decimals must not become 1.
  if (std::string_view(buf, end - buf).find('.') != std::string_view::npos) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  std::string_view s(buf, static_cast<size_t>(end - buf));
  if (s == "-0") s = "0";
  out += s;
  return true;
}

std::string HexColour(uint32_t rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string s = "#";
  for (int shift : {0, 8, 16}) {
    const uint32_t c = (rgb >> shift) & 0xFF;
    s += kHex[c >> 4];
    s += kHex[c & 15];
  }
  return s;
}

std::string XmlAttribute(std::string_view utf8) {
  std::string out;
  for (const char c : XmlEscaped(utf8)) {
    if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

}  // namespace vilk
