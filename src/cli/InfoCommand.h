#pragma once
// vilk25d-convert --info INPUT: what the reader took from an exchange file,
// nothing converted.
#include <filesystem>
#include <ostream>

namespace vilk::cli {

// True when the command line asks for --info (its first argument).
bool IsInfoCommand(int argc, const char* const* argv);

// The --info command line (UTF-8, as ParseOptions takes it): exactly one
// INPUT after "--info", else a usage message on `err` and status 2.
// Otherwise as RunInfo.
int RunInfoCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// Reads `input` like the window does and writes one item a line:
//   scale S      the scale of layer group CurLGrp, shortest exact decimal
//   EntLine N    ... the fifteen lists in kind-code order, EntLine to EntSldG
//   EntN N
// Status 0; a file that cannot be opened (absent, a folder): a message on
// `err`, nothing on `out`, status 1.
int RunInfo(const std::filesystem::path& input, std::ostream& out, std::ostream& err);

}  // namespace vilk::cli
