/*
 * Builds the listing in one string from the data already read, changing nothing in it.
 */
#include "cli/InfoCommand.h"

#include <charconv>
#include <string>

#include "exchange/Summary.h"

namespace vilk::cli {

std::string InfoText(const TJGdata& jg) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, jg.DrawingScale());
  std::string text = "scale " + std::string(buf, r.ptr) + "\n";
  // Counts through the kind codes, so they must stay consecutive from kEntLine to kEntSldG.
  for (int32_t yn = kEntLine; yn <= kEntSldG; ++yn)
    text += std::string(EntListName(yn)) + " " + std::to_string(EntListCount(jg, yn)) + "\n";
  text += "EntN " + std::to_string(jg.EntN) + "\n";
  return text;
}

}  // namespace vilk::cli
