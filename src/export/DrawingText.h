#pragma once
// Number and name texts of the drawing writers: locale-free, no iostreams.
#include <cstdint>
#include <string>
#include <string_view>

namespace vilk {

// v with at most `decimals` decimals, trailing zeros and a lone "-0" left
// out ("12.5", "0", "-3"); false, appending nothing, when v is not finite.
bool AppendDecimal(std::string& out, double v, int decimals);

// "#rrggbb" of a packed colour (red in the low byte).
std::string HexColour(uint32_t rgb);

// XmlEscaped (export/XmlText.h) with the double quote as well, for an
// attribute value in double quotes.
std::string XmlAttribute(std::string_view utf8);

}  // namespace vilk
