#pragma once
// A file written in pieces and put in place in one step: the bytes go through
// a few bounded buffers, written by a thread of their own (WriteBehind.h),
// into a temporary file beside the file being replaced, and only a complete,
// flushed and synced file is renamed over it. Every file the
// programs write goes this way (documents, the settings file, the exchange
// file), so a failure at any byte never costs an older file.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FileFailure.h"
#include "platform/WriteBehind.h"

namespace vilk::platform {

class AtomicFile {
 public:
  static constexpr size_t kBufferSize = WriteBehind::kBufferSize;

  // Creates the temporary file for `target`. A symbolic link at `target` is
  // followed: its final target is the file replaced, in that file's own
  // folder, and the link stays. The new file takes the permission bits of
  // the file it replaces (new files get the usual defaults). A folder, or
  // anything else that is not a regular file (a FIFO, a device), at the
  // target is refused and stays as it is. On failure ok() is false and
  // failure() says why; nothing is created.
  explicit AtomicFile(const std::filesystem::path& target);
  // Not committed: the temporary file is removed and `target` untouched.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Appends bytes. Returns false once anything has failed; later writes
  // are ignored and the first failure is kept. The bytes are written
  // behind the caller's back: a failed write is reported by a later Write
  // or by Commit.
  bool Write(std::string_view bytes);
  // Writes out what is left, flushes the file to the disk, closes it, renames
  // it over the target and (POSIX) syncs the folder, so that after a power
  // cut the target holds either the old or the new bytes, never nothing.
  // On failure the temporary file is removed and the target untouched.
  bool Commit();
  // Gives up: the temporary file is removed, the target untouched.
  void Discard();

  // Commits two files as one: both replace their targets or neither does.
  // Both are written out and synced before either is renamed; should the
  // second rename fail, the first target gets its old file back (or goes
  // again, when it was new). On failure both temporary files are removed
  // and the failing file's failure() says why.
  friend bool CommitTogether(AtomicFile& first, AtomicFile& second);

  bool ok() const { return !failure_.failed(); }
  const FileFailure& failure() const { return failure_; }
  // Bytes accepted by Write so far.
  uint64_t size() const { return size_; }

 private:
  bool Fail(FileFailure failure);
  // Flushes, syncs and closes the temporary file, which is then complete.
  bool Finish();
  // Renames the finished temporary file over the target.
  bool Place();

  intptr_t handle_ = -1;  // the open temporary file (native::FileHandle)
  std::filesystem::path target_;     // as the caller named it (for messages)
  std::filesystem::path replaced_;   // the file the rename replaces
  // Its folder, made beforehand: once the rename is done nothing may throw.
  std::filesystem::path folder_;
  std::filesystem::path temp_;
  std::unique_ptr<WriteBehind> writer_;  // while open_
  uint64_t size_ = 0;
  bool open_ = false;
  FileFailure failure_;
};

bool CommitTogether(AtomicFile& first, AtomicFile& second);

}  // namespace vilk::platform
