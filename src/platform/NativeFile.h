#pragma once
// The operating-system half of AtomicFile, one implementation per platform
// (NativeFilePosix.cpp, NativeFileWin32.cpp). Each call returns 0 or a
// system error code that ErrorText describes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/FileFailure.h"

namespace vilk::platform::native {

// An open file: a descriptor on POSIX, a HANDLE on Windows.
struct FileHandle {
  intptr_t value = -1;
};

std::string ErrorText(int code);
// The problem a system error code names.
FileProblem ProblemOf(int code);
// The failure of `step` on `path` with system error `code`.
inline FileFailure Failure(FileStep step, const std::filesystem::path& path, int code) {
  return {ProblemOf(code), step, path, code != 0 ? ErrorText(code) : std::string()};
}
bool IsAlreadyExists(int code);
bool IsNameTooLong(int code);

// The file a save to `path` replaces: `path` itself, or for a symbolic link
// the end of its chain (which need not exist yet).
int FinalTarget(const std::filesystem::path& path, std::filesystem::path& out);
// Creates `path` for writing; fails when anything exists by that name.
int CreateNew(const std::filesystem::path& path, FileHandle& file);
// Gives `file` the permission bits (and, where allowed, the owner) of the
// existing file `like`; nothing when `like` does not exist.
int CopyPermissions(const std::filesystem::path& like, FileHandle file);
// Writes all of `data`. In direct mode a write the file refuses so (a
// piece not a multiple of kDirectAlign, a file system without it) ends
// the mode, and the rest goes through the system's cache.
int WriteAll(FileHandle file, const char* data, size_t size);
// Where writes bypass the system's cache (Linux: O_DIRECT), their memory,
// sizes and file offsets are multiples of this.
constexpr size_t kDirectAlign = 4096;
// Puts `file` in direct mode, where it can be: the bytes go from the
// caller's memory to the disk, and the system allocates and clears no
// cache page for them. True when it is on.
bool WriteDirect(FileHandle file);
// Asks the system to start putting `length` bytes from `offset` on the
// disk now, without waiting, so that Sync has little left. Only a hint:
// a failure of that write-out is Sync's to report.
void StartWriteBack(FileHandle file, uint64_t offset, uint64_t length);
// Flushes the file's content to the disk.
int Sync(FileHandle file);
int Close(FileHandle& file);
// Renames `from` over `to` in one step.
int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
// The file a rename is about to replace, held so that its blocks are not
// freed inside the rename (a large file's take a good part of a second)
// but when ReleaseInBackground lets it go. An invalid handle (-1) when
// that is not worth it (small, other links to it, nothing there) or not
// possible (Windows: the rename frees nothing on the caller's time).
FileHandle HoldReplaced(const std::filesystem::path& path);
// Lets a file from HoldReplaced go on a thread of its own, or at once when
// no thread can be had. Never throws.
void ReleaseInBackground(FileHandle file);
// Makes a rename in `folder` durable; best effort (some file systems refuse).
void SyncFolder(const std::filesystem::path& folder);
void Remove(const std::filesystem::path& path);
// The entries of `folder` whose names start with `prefix`, as paths in it;
// none when it cannot be listed. Running out of memory throws
// std::bad_alloc (where the standard library's folder iterator would end
// the program).
std::vector<std::filesystem::path> NamesStartingWith(
    const std::filesystem::path& folder, const std::filesystem::path::string_type& prefix);

// This process's id, and whether a process of id `pid` runs now (true when
// that cannot be told, so that nothing of a live process is touched).
uint64_t ProcessId();
bool ProcessRuns(uint64_t pid);

// The temporary files of saves in progress, which the stop handler removes:
// `on` adds `path`, otherwise it is taken off. Safe against the handler.
void TrackTemporary(const std::filesystem::path& path, bool on);
// Installs that handler for SIGINT, SIGTERM and SIGHUP (Windows: Ctrl+C,
// Ctrl+Break, the console closed, log-off, shut-down): it removes the
// tracked files, then the stop takes its usual course. A signal the process
// ignores stays ignored.
void InstallStopCleanup();

}  // namespace vilk::platform::native
