#pragma once
// Why a file could not be read or written: the one record that goes from
// the system's answer up to the edges of the program, which alone put it
// into words (the command line in English, the window in Japanese).
#include <cstdint>
#include <filesystem>
#include <string>

namespace vilk::platform {

enum class FileProblem : uint8_t {
  kNone,
  kNotFound,      // the file, or a folder on its path, does not exist
  kNoPermission,  // the system refused access
  kNameTooLong,   // the name, or the whole path, is longer than the system takes
  kIsFolder,      // a folder stands at the name
  kNotRegular,    // a FIFO, a device, a socket: not a file of bytes
  kSameAsInput,   // the output would replace the file the model was read from
  kTooLarge,      // larger than anything the program could need to read
  kNoSpace,       // the disk, or the user's quota, is full
  kReadOnly,      // a read-only file system or medium
  kTooManyLinks,  // a chain of symbolic links too long, or a loop
  kNoMemory,
  kOther,         // anything else; `system` has the system's words
};

// What was being done: reading a file, or for a save creating the
// temporary file, writing it, or putting it in place of the target.
enum class FileStep : uint8_t { kRead, kCreate, kWrite, kReplace };

struct FileFailure {
  FileProblem problem = FileProblem::kNone;
  FileStep step = FileStep::kRead;
  // The file concerned, as the caller named it.
  std::filesystem::path path;
  // The system's own description of its error, when it gave one.
  std::string system;

  bool failed() const { return problem != FileProblem::kNone; }
};

}  // namespace vilk::platform
