#pragma once
// The one text representation of the core: UTF-16 code units, so that
// positions and lengths count exactly as the host's texts do (a character
// outside the basic plane is two units). Converted only at file edges.
#include <string>
#include <string_view>

namespace vilk {

using Text = std::u16string;
using TextView = std::u16string_view;

// UTF-8 <-> UTF-16 at the edges. Malformed UTF-8 becomes U+FFFD; a lone
// surrogate is written as U+FFFD.
Text FromUtf8(std::string_view s);
std::string ToUtf8(TextView s);

}  // namespace vilk
