/*
 * Builds the English one-line messages for failed reads and saves. The failed step decides the
 * opening words, the kind of problem decides the reason after the colon, and a save that failed on
 * a file goes through the same wording as a read. The other save failures open with "nothing
 * written to" and the path.
 */
#include "cli/FailureText.h"

#include <charconv>

#include "util/TextFile.h"

namespace vilk::cli {

namespace {

using platform::FileProblem;
using platform::FileStep;

std::string Utf8Path(const std::filesystem::path& p) { return ToUtf8(PathText(p)); }

// The words after the colon. kNotFound depends on the step: a read misses the file itself, while
// any other step misses the folder meant to hold it.
std::string Problem(const platform::FileFailure& f) {
  const bool reading = f.step == FileStep::kRead;
  switch (f.problem) {
    case FileProblem::kNone: return "no failure";
    case FileProblem::kNotFound: return reading ? "no such file" : "no such folder";
    case FileProblem::kNoPermission: return "permission denied";
    case FileProblem::kNameTooLong: return "the name is too long";
    case FileProblem::kIsFolder: return "is a folder";
    case FileProblem::kNotRegular: return "not a regular file";
    case FileProblem::kSameAsInput: return "is the input";
    case FileProblem::kTooLarge:
      return "larger than the item budget could ever need (see --max-items)";
    case FileProblem::kNoSpace: return "the disk is full";
    case FileProblem::kReadOnly: return "read-only file system";
    case FileProblem::kTooManyLinks: return "too many symbolic links";
    case FileProblem::kNoMemory: return "not enough memory";
    case FileProblem::kOther: break;
  }
  // Only kOther gets here from the listed problems; the record's own system text is used when
  // there is one.
  return f.system.empty() ? std::string("input/output error") : f.system;
}

std::string Shortest(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

std::string FileFailureText(const platform::FileFailure& failure) {
  const std::string path = Utf8Path(failure.path);
  switch (failure.step) {
    case FileStep::kRead: return "cannot read " + path + ": " + Problem(failure);
    case FileStep::kReplace:
      return "cannot put the new file in place of " + path + ": " + Problem(failure);
    case FileStep::kCreate:
    case FileStep::kWrite: break;
  }
  return "cannot write " + path + ": " + Problem(failure);
}

std::string SaveFailureText(const SaveResult& result, const std::string& path, double scl) {
  const std::string nothing = "nothing written to " + path + ": ";
  switch (result.why) {
    // The file record carries its own path, which may be another than `path`, so the "nothing
    // written" opening is not used.
    case SaveResult::Why::kFile: return FileFailureText(result.file);
    case SaveResult::Why::kOverBudget: return nothing + "the model was cut off at its item budget";
    case SaveResult::Why::kOutOfMemory: return nothing + "memory ran out while converting";
    case SaveResult::Why::kNotFinite:
      return nothing + "a coordinate is not a finite number at drawing scale " + Shortest(scl);
    case SaveResult::Why::kRefused: return nothing + result.refusal;
    case SaveResult::Why::kNoPicture: return nothing + "no picture was drawn";
    case SaveResult::Why::kNone: break;
  }
  return nothing + "the save failed";
}

}  // namespace vilk::cli
