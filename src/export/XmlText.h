#pragma once
// Texts of the drawing inside an XML document.
#include <string>
#include <string_view>

namespace vilk {

// `utf8` as an XML name without a colon (xs:NCName), for attributes that
// the COLLADA schema types so: ASCII letters and digits, "_", "-", ".",
// Latin-1 letters, kana and the common ideographs stay; every other
// character becomes "_", and "_" goes in front when the first character
// cannot begin a name. Empty text gives "_". Only characters that are name
// characters under both the old and the current rules of XML 1.0 are kept,
// so every validator takes the result.
std::string XmlNameOf(std::string_view utf8);

// `utf8` as XML character data: "&", "<" and ">" as entities, characters
// that XML 1.0 cannot carry at all (controls other than tab, U+FFFE,
// U+FFFF, malformed UTF-8) as U+FFFD.
std::string XmlEscaped(std::string_view utf8);

}  // namespace vilk
