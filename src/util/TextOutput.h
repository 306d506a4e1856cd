#pragma once
// Text meant for a person (messages, summaries), written the way its
// destination reads it: a Windows console shows UTF-16 given through its own
// call, whatever its code page, while a pipe, a file or a POSIX terminal
// takes the UTF-8 bytes unchanged, so that scripts and files get the same
// bytes from either build.
#include <functional>
#include <string_view>

#include "util/Text.h"

namespace vilk {

struct TTextOutput {
  bool console = false;                             // a Windows console
  std::function<bool(TextView)> writeConsole;       // its UTF-16 call
  std::function<bool(std::string_view)> writeBytes;  // everything else
};

// Writes the UTF-8 text `utf8` to `out`; false when it did not all arrive.
bool WriteText(const TTextOutput& out, std::string_view utf8);

}  // namespace vilk
