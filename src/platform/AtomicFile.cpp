// Write-then-rename with a bounded buffer; the system calls live in
// NativeFile*.cpp.
#include "platform/AtomicFile.h"

#include <new>
#include <random>
#include <system_error>

#include "platform/NativeFile.h"

namespace vilk::platform {

namespace {

// ".<name>.tmp-<pid>-<random>" shows which file it belongs to and which
// process writes it; a name already near the length limit gets the bare
// ".tmp-<pid>-<random>". An old file set aside while two files are
// committed together is ".<name>.old-<pid>-<random>", which no clean-up
// ever removes: it may be the only copy of the old file.
std::filesystem::path TempNameFor(const std::filesystem::path& target, bool bare,
                                  std::mt19937_64& rng, const char* kind = ".tmp-") {
  static const char kHex[] = "0123456789abcdef";
  std::string suffix = kind + std::to_string(native::ProcessId()) + "-";
  uint64_t v = rng();
  for (int k = 0; k < 8; ++k, v >>= 4) suffix.push_back(kHex[v & 15]);
  if (bare) return target.parent_path() / suffix;
  std::filesystem::path name = ".";
  name += target.filename();
  name += suffix;
  return target.parent_path() / name;
}

// Removes the temporary files an earlier save of `target` left behind
// (".<name>.tmp-<pid>-...") when the process that wrote them no longer
// runs: a save cut off by a crash or a kill that no handler saw.
void RemoveStaleTemporaries(const std::filesystem::path& target) {
  std::filesystem::path prefixPath = ".";
  prefixPath += target.filename();
  prefixPath += ".tmp-";
  const auto& prefix = prefixPath.native();
  const std::filesystem::path folder =
      target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  for (const std::filesystem::path& path : native::NamesStartingWith(folder, prefix)) {
    const std::filesystem::path file = path.filename();
    const auto& name = file.native();
    uint64_t pid = 0;
    size_t i = prefix.size();
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < (uint64_t{1} << 40); ++i)
      pid = pid * 10 + static_cast<uint64_t>(name[i] - '0');
    if (i == prefix.size() || i >= name.size() || name[i] != '-') continue;
    if (pid == native::ProcessId() || native::ProcessRuns(pid)) continue;
    std::error_code kind;
    if (std::filesystem::symlink_status(path, kind).type() != std::filesystem::file_type::regular)
      continue;
    native::Remove(path);
  }
}

}  // namespace

AtomicFile::AtomicFile(const std::filesystem::path& target) : target_(target) {
  if (target.empty() || !target.has_filename()) {
    Fail({target.empty() ? FileProblem::kNotFound : FileProblem::kIsFolder, FileStep::kCreate,
          target, {}});
    return;
  }
  if (const int err = native::FinalTarget(target, replaced_); err != 0) {
    Fail(native::Failure(FileStep::kCreate, target, err));
    return;
  }
  folder_ = replaced_.parent_path();
  std::error_code ec;
  const auto st = std::filesystem::status(replaced_, ec);
  if (std::filesystem::is_directory(st)) {
    Fail({FileProblem::kIsFolder, FileStep::kCreate, target, {}});
    return;
  }
  // Replacing a FIFO or a device by a file would break whatever uses it.
  if (std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
    Fail({FileProblem::kNotRegular, FileStep::kCreate, target, {}});
    return;
  }

  RemoveStaleTemporaries(replaced_);
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  native::FileHandle file;
  int err = 0;
  bool bare = false;
  // Never clobber a file that happens to carry the chosen name.
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp_ = TempNameFor(replaced_, bare, rng);
    err = native::CreateNew(temp_, file);
    if (err == 0 || native::IsAlreadyExists(err)) {
      if (err == 0) break;
      continue;
    }
    if (native::IsNameTooLong(err) && !bare) {
      bare = true;
      continue;
    }
    break;
  }
  if (err != 0) {
    temp_.clear();
    Fail(native::Failure(FileStep::kCreate, target, err));
    return;
  }
  handle_ = file.value;
  open_ = true;
  native::TrackTemporary(temp_, true);
  if (const int perr = native::CopyPermissions(replaced_, file); perr != 0) {
    Fail(native::Failure(FileStep::kCreate, target, perr));
    return;
  }
  try {
    writer_ = std::make_unique<WriteBehind>(file);
  } catch (const std::bad_alloc&) {
    // The temporary file exists by now: failing here, not throwing, removes it.
    Fail({FileProblem::kNoMemory, FileStep::kCreate, target, {}});
  }
}

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Fail(FileFailure failure) {
  if (!failure_.failed()) failure_ = std::move(failure);
  Discard();
  return false;
}

void AtomicFile::Discard() {
  // Its thread writes to the file: stopped before the file is closed.
  writer_.reset();
  if (open_) {
    native::FileHandle file{handle_};
    native::Close(file);
    open_ = false;
  }
  if (!temp_.empty()) {
    native::TrackTemporary(temp_, false);
    native::Remove(temp_);
    temp_.clear();
  }
}

bool AtomicFile::Write(std::string_view bytes) {
  if (!ok() || !open_) return false;
  size_ += bytes.size();
  if (writer_->Append(bytes)) return true;
  return Fail(native::Failure(FileStep::kWrite, target_, writer_->error()));
}

bool AtomicFile::Finish() {
  if (!ok() || !open_) return false;
  if (const int err = writer_->Drain(); err != 0) {
    return Fail(native::Failure(FileStep::kWrite, target_, err));
  }
  writer_.reset();
  native::FileHandle file{handle_};
  // Synced before the rename: a power cut must not leave an empty file
  // where the old one stood.
  if (const int err = native::Sync(file); err != 0) {
    return Fail(native::Failure(FileStep::kWrite, target_, err));
  }
  open_ = false;
  if (const int err = native::Close(file); err != 0) {
    return Fail(native::Failure(FileStep::kWrite, target_, err));
  }
  return true;
}

bool AtomicFile::Place() {
  native::FileHandle old = native::HoldReplaced(replaced_);
  if (const int err = native::Rename(temp_, replaced_); err != 0) {
    native::Close(old);
    return Fail(native::Failure(FileStep::kReplace, target_, err));
  }
  native::TrackTemporary(temp_, false);
  temp_.clear();
  native::SyncFolder(folder_);
  // The old file's blocks are freed there, not on the caller's time.
  native::ReleaseInBackground(old);
  return true;
}

bool AtomicFile::Commit() { return Finish() && Place(); }

bool CommitTogether(AtomicFile& first, AtomicFile& second) {
  if (!first.Finish()) {
    second.Discard();
    return false;
  }
  if (!second.Finish()) {
    first.Discard();
    return false;
  }
  // The first target's old file is kept aside until the second is in place.
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::error_code ec;
  std::filesystem::path kept;
  if (std::filesystem::exists(first.replaced_, ec)) {
    for (int attempt = 0; attempt < 16 && kept.empty(); ++attempt) {
      std::filesystem::path name = TempNameFor(first.replaced_, false, rng, ".old-");
      if (!std::filesystem::exists(name, ec)) kept = std::move(name);
    }
    const int err = kept.empty() ? 0 : native::Rename(first.replaced_, kept);
    if (kept.empty() || err != 0) {
      first.Fail(kept.empty() ? FileFailure{FileProblem::kOther, FileStep::kReplace, first.target_,
                                            "no free name to set the old file aside"}
                              : native::Failure(FileStep::kReplace, first.target_, err));
      second.Discard();
      return false;
    }
  }
  if (!first.Place()) {
    if (!kept.empty()) native::Rename(kept, first.replaced_);
    second.Discard();
    return false;
  }
  if (!second.Place()) {
    if (kept.empty())
      native::Remove(first.replaced_);
    else
      native::Rename(kept, first.replaced_);
    return false;
  }
  if (!kept.empty()) native::Remove(kept);
  return true;
}

}  // namespace vilk::platform
