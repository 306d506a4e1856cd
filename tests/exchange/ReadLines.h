#pragma once
// Feeding lines written in UTF-8 to a data set, as the file reader would.
#include <initializer_list>
#include <string_view>

#include "exchange/JwwGaibu.h"

namespace vilk::test {

inline void ReadLines(TJGdata& jg, std::initializer_list<std::string_view> lines) {
  for (const std::string_view line : lines) jg.ReadTempLine(FromUtf8(line));
}

}  // namespace vilk::test
