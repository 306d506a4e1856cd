#include "cli/InfoCommand.h"

#include <charconv>
#include <string>
#include <string_view>

#include "cli/Diagnostics.h"
#include "exchange/JwwGaibu.h"
#include "exchange/Summary.h"
#include "platform/Platform.h"
#include "util/TextFile.h"

namespace vilk::cli {

bool IsInfoCommand(int argc, const char* const* argv) {
  return argc >= 2 && std::string_view(argv[1]) == "--info";
}

int RunInfoCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  if (argc != 3) {
    err << "vilk25d-convert: --info takes one INPUT; see --help\n";
    return 2;
  }
  return RunInfo(platform::PathFromUtf8(argv[2]), out, err);
}

int RunInfo(const std::filesystem::path& input, std::ostream& out, std::ostream& err) {
  TJGdata jg;
  // The window keeps its defaults for an absent file; here it is an error.
  if (!jg.OpenTempFile(input)) {
    err << "vilk25d-convert: cannot read " << ToUtf8(PathText(input)) << ": "
        << UnreadableReason(input) << "\n";
    return 1;
  }
  const double scale = jg.DrawingScale();
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, scale);
  std::string text = "scale " + std::string(buf, r.ptr) + "\n";
  for (int32_t yn = kEntLine; yn <= kEntSldG; ++yn)
    text += std::string(EntListName(yn)) + " " + std::to_string(EntListCount(jg, yn)) + "\n";
  text += "EntN " + std::to_string(jg.EntN) + "\n";
  out << text;
  out.flush();
  if (!out) {
    err << "vilk25d-convert: cannot write the output\n";
    return 1;
  }
  return 0;
}

}  // namespace vilk::cli
