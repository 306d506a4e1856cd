/*
 * Converts between Text and paths through char8_t strings, which std::filesystem takes as UTF-8
 * whatever the locale.
 */
#include "app/Paths.h"

#include <string>

namespace vilk {

std::filesystem::path PathFromText(TextView text) {
  const std::string utf8 = ToUtf8(text);
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

Text TextFromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return FromUtf8(std::string(utf8.begin(), utf8.end()));
}

Text ExtensionOf(TextView path) {
  // Scanning from the end, "a.b/c" meets the slash first and gives empty, while "x.tar.gz" gives
  // ".gz".
  for (size_t i = path.size(); i-- > 0;) {
    const char16_t c = path[i];
    if (c == u'.') return Text(path.substr(i));
    if (c == u'/' || c == u'\\' || c == u':') break;
  }
  return {};
}

}  // namespace vilk
