// AtomicFile's system calls on POSIX.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/NativeFile.h"

namespace vilk::platform::native {

namespace {

int Fd(FileHandle f) { return static_cast<int>(f.value); }

}  // namespace

std::string ErrorText(int code) { return std::generic_category().message(code); }
FileProblem ProblemOf(int code) {
  switch (code) {
    case 0: return FileProblem::kNone;
    case ENOENT:
    case ENOTDIR: return FileProblem::kNotFound;
    case EACCES:
    case EPERM: return FileProblem::kNoPermission;
    case ENAMETOOLONG: return FileProblem::kNameTooLong;
    case EISDIR: return FileProblem::kIsFolder;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileProblem::kNoSpace;
    case EROFS: return FileProblem::kReadOnly;
    case ELOOP: return FileProblem::kTooManyLinks;
    case ENOMEM: return FileProblem::kNoMemory;
    case ENXIO:
    case ENODEV: return FileProblem::kNotRegular;
    default: return FileProblem::kOther;
  }
}

bool IsAlreadyExists(int code) { return code == EEXIST; }
bool IsNameTooLong(int code) { return code == ENAMETOOLONG; }

int FinalTarget(const std::filesystem::path& path, std::filesystem::path& out) {
  out = path;
  // The kernel's own limit on links followed in one name.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // Nothing there (or a dangling link's end): the save creates it, and
    // a folder that cannot be searched is reported when it does.
    if (::lstat(out.c_str(), &st) != 0) return 0;
    if (!S_ISLNK(st.st_mode)) return 0;
    std::error_code ec;
    const std::filesystem::path next = std::filesystem::read_symlink(out, ec);
    if (ec) return ec.value();
    out = next.is_absolute() ? next : out.parent_path() / next;
  }
  return ELOOP;
}

int CreateNew(const std::filesystem::path& path, FileHandle& file) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  file.value = fd;
  return 0;
}

int CopyPermissions(const std::filesystem::path& like, FileHandle file) {
  struct stat st {};
  if (::stat(like.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  // The owner first (allowed only for the owner's own groups or for root;
  // a refusal is not a failure), since changing it may clear set-id bits.
  if (::fchown(Fd(file), st.st_uid, st.st_gid) != 0) {
    (void)::fchown(Fd(file), static_cast<uid_t>(-1), st.st_gid);
  }
  if (::fchmod(Fd(file), st.st_mode & 07777) != 0) return errno;
  return 0;
}

namespace {

// Ends direct mode; false when it was not on (or cannot be left).
bool LeaveDirect(int fd) {
#ifdef O_DIRECT
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_DIRECT) != 0 && ::fcntl(fd, F_SETFL, flags & ~O_DIRECT) == 0;
#else
  (void)fd;
  return false;
#endif
}

}  // namespace

bool WriteDirect(FileHandle file) {
#if defined(__linux__) && defined(O_DIRECT)
  // Local disks' file systems only: over a network each direct write is a
  // round trip of its own, and a cache in memory (tmpfs) has no disk.
  struct statfs fs {};
  if (::fstatfs(Fd(file), &fs) != 0) return false;
  switch (fs.f_type) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 share it
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC: break;
    default: return false;
  }
  const int flags = ::fcntl(Fd(file), F_GETFL);
  return flags >= 0 && ::fcntl(Fd(file), F_SETFL, flags | O_DIRECT) == 0;
#else
  (void)file;
  return false;
#endif
}

int WriteAll(FileHandle file, const char* data, size_t size) {
  while (size > 0) {
    // Some systems refuse single writes above INT_MAX bytes.
    const size_t piece = size < size_t{INT_MAX} ? size : size_t{1} << 30;
    const ssize_t n = ::write(Fd(file), data, piece);
    if (n < 0) {
      if (errno == EINTR) continue;
      // A direct write refused for its alignment: the rest through the cache.
      if (errno == EINVAL && LeaveDirect(Fd(file))) continue;
      return errno;
    }
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

void StartWriteBack(FileHandle file, uint64_t offset, uint64_t length) {
#ifdef __linux__
  // Without a wait flag it does not wait for the disk, and it leaves an
  // error of the write-out for fsync to report.
  (void)::sync_file_range(Fd(file), static_cast<off_t>(offset), static_cast<off_t>(length),
                          SYNC_FILE_RANGE_WRITE);
#else
  (void)file, (void)offset, (void)length;
#endif
}

int Sync(FileHandle file) {
  while (::fsync(Fd(file)) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int Close(FileHandle& file) {
  const int fd = Fd(file);
  file.value = -1;
  // After close fails the descriptor is gone all the same; do not retry.
  if (fd >= 0 && ::close(fd) != 0) return errno;
  return 0;
}

int Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return errno;
  return 0;
}

FileHandle HoldReplaced(const std::filesystem::path& path) {
#ifdef O_PATH
  // O_PATH needs no permission on the file and never blocks; the kernel
  // frees an unlinked inode's blocks only when its last descriptor closes.
  const int fd = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  // Small files free quickly; a file with other links frees nothing.
  constexpr off_t kWorthHolding = off_t{16} << 20;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
      st.st_size < kWorthHolding) {
    ::close(fd);
    return {};
  }
  return {fd};
#else
  (void)path;
  return {};
#endif
}

void ReleaseInBackground(FileHandle file) {
  const int fd = Fd(file);
  if (fd < 0) return;
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (...) {
    ::close(fd);
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  // No copy of the path: this runs after the rename, where nothing may throw.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The new file is in place already; a folder that cannot be synced only
  // weakens durability, it does not undo the save.
  (void)::fsync(fd);
  ::close(fd);
}

void Remove(const std::filesystem::path& path) { ::unlink(path.c_str()); }

std::vector<std::filesystem::path> NamesStartingWith(
    const std::filesystem::path& folder, const std::filesystem::path::string_type& prefix) {
  std::vector<std::filesystem::path> found;
  DIR* const dir = ::opendir(folder.c_str());
  if (dir == nullptr) return found;
  try {
    while (const dirent* entry = ::readdir(dir)) {
      if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
        found.push_back(folder / entry->d_name);
    }
  } catch (...) {
    ::closedir(dir);
    throw;
  }
  ::closedir(dir);
  return found;
}

uint64_t ProcessId() { return static_cast<uint64_t>(::getpid()); }

bool ProcessRuns(uint64_t pid) {
  if (pid == 0 || pid > static_cast<uint64_t>(INT_MAX)) return true;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

namespace {

// Names the handler may read at any moment: each slot is set and cleared
// whole, and the handler only reads and unlinks.
constexpr int kTrackedSlots = 64;
std::atomic<char*> gTracked[kTrackedSlots];
// Tracking costs an allocation per save: only once the handler is there.
std::atomic<bool> gTracking{false};

extern "C" void RemoveTrackedAndStop(int sig) {
  for (std::atomic<char*>& slot : gTracked) {
    if (const char* name = slot.load()) ::unlink(name);
  }
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void TrackTemporary(const std::filesystem::path& path, bool on) {
  if (!gTracking.load()) return;
  if (on) {
    char* name = ::strdup(path.c_str());
    if (name == nullptr) return;
    for (std::atomic<char*>& slot : gTracked) {
      char* expected = nullptr;
      if (slot.compare_exchange_strong(expected, name)) return;
    }
    std::free(name);  // more saves at once than slots: this one is not tracked
    return;
  }
  for (std::atomic<char*>& slot : gTracked) {
    char* name = slot.load();
    if (name != nullptr && std::strcmp(name, path.c_str()) == 0 &&
        slot.compare_exchange_strong(name, nullptr)) {
      std::free(name);
      return;
    }
  }
}

void InstallStopCleanup() {
  gTracking.store(true);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = RemoveTrackedAndStop;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
  }
}

}  // namespace vilk::platform::native
