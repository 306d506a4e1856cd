/*
 * Hands text to one callback, converting only for consoles.
 */
#include "util/TextOutput.h"

namespace vilk {

bool WriteText(const TTextOutput& out, std::string_view utf8) {
  // Needs writeConsole set; an empty std::function throws.
  if (out.console) return out.writeConsole(FromUtf8(utf8));
  return out.writeBytes(utf8);
}

}  // namespace vilk
