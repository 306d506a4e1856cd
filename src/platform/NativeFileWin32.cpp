// AtomicFile's system calls on Windows (wide names throughout).
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "platform/NativeFile.h"

namespace vilk::platform::native {

namespace {

HANDLE Handle(FileHandle f) { return reinterpret_cast<HANDLE>(f.value); }

int LastError() { return static_cast<int>(GetLastError()); }

}  // namespace

// ErrorText is defined in PlatformWin32.cpp beside the system-message helper.

FileProblem ProblemOf(int code) {
  switch (code) {
    case 0: return FileProblem::kNone;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return FileProblem::kNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileProblem::kNoPermission;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW: return FileProblem::kNameTooLong;
    case ERROR_DIRECTORY: return FileProblem::kIsFolder;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileProblem::kNoSpace;
    case ERROR_WRITE_PROTECT: return FileProblem::kReadOnly;
    case ERROR_CANT_RESOLVE_FILENAME: return FileProblem::kTooManyLinks;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return FileProblem::kNoMemory;
    default: return FileProblem::kOther;
  }
}

bool IsAlreadyExists(int code) { return code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS; }
bool IsNameTooLong(int code) { return code == ERROR_FILENAME_EXCED_RANGE; }

int FinalTarget(const std::filesystem::path& path, std::filesystem::path& out) {
  out = path;
  const DWORD attrs = GetFileAttributesW(path.c_str());
  // Only links are resolved, so that a plain name keeps its spelling.
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return 0;
  const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // A dangling link: the save replaces the link itself.
  if (h == INVALID_HANDLE_VALUE) return 0;
  std::wstring buf(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), 0);
  if (n >= buf.size()) {
    buf.resize(n + 1);
    n = GetFinalPathNameByHandleW(h, buf.data(), static_cast<DWORD>(buf.size()), 0);
  }
  const int err = n == 0 ? LastError() : 0;
  CloseHandle(h);
  if (err != 0) return err;
  buf.resize(n);
  // "\\?\C:\..." back to "C:\..." for readable messages; other forms stay.
  if (buf.size() > 6 && buf.compare(0, 4, L"\\\\?\\") == 0 && buf[5] == L':') buf.erase(0, 4);
  out = std::filesystem::path(buf);
  return 0;
}

int CreateNew(const std::filesystem::path& path, FileHandle& file) {
  // Others may delete it while it is open: the stop handler, from another
  // thread, removes a save that a closed console cuts off.
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastError();
  file.value = reinterpret_cast<intptr_t>(h);
  return 0;
}

// Windows files have no permission bits: a new file takes the folder's
// inherited access rights, as the file it replaces did, and a read-only
// file refuses the rename, which is reported.
int CopyPermissions(const std::filesystem::path&, FileHandle) { return 0; }

int WriteAll(FileHandle file, const char* data, size_t size) {
  while (size > 0) {
    const DWORD piece = size < (DWORD{1} << 30) ? static_cast<DWORD>(size) : DWORD{1} << 30;
    DWORD written = 0;
    if (!WriteFile(Handle(file), data, piece, &written, nullptr)) return LastError();
    if (written == 0) return ERROR_WRITE_FAULT;
    data += written;
    size -= written;
  }
  return 0;
}

// Windows writes behind on its own; FlushFileBuffers at the commit stays.
void StartWriteBack(FileHandle, uint64_t, uint64_t) {}

// Unbuffered handles take only sector-sized writes, from the first byte
// on; the system's cache has not been found a cost there.
bool WriteDirect(FileHandle) { return false; }

int Sync(FileHandle file) { return FlushFileBuffers(Handle(file)) ? 0 : LastError(); }

int Close(FileHandle& file) {
  const HANDLE h = Handle(file);
  file.value = -1;
  if (h != INVALID_HANDLE_VALUE && !CloseHandle(h)) return LastError();
  return 0;
}

int Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Write-through: the rename itself is on the disk when this returns.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  return LastError();
}

FileHandle HoldReplaced(const std::filesystem::path&) { return {}; }
void ReleaseInBackground(FileHandle) {}

// MOVEFILE_WRITE_THROUGH has made the rename durable already.
void SyncFolder(const std::filesystem::path&) {}

void Remove(const std::filesystem::path& path) { DeleteFileW(path.c_str()); }

std::vector<std::filesystem::path> NamesStartingWith(
    const std::filesystem::path& folder, const std::filesystem::path::string_type& prefix) {
  std::vector<std::filesystem::path> found;
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW((folder / (prefix + L"*")).c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return found;
  try {
    do {
      // The pattern also matches short 8.3 names: the long one must start so.
      if (std::wcsncmp(entry.cFileName, prefix.c_str(), prefix.size()) == 0)
        found.push_back(folder / entry.cFileName);
    } while (FindNextFileW(find, &entry));
  } catch (...) {
    FindClose(find);
    throw;
  }
  FindClose(find);
  return found;
}

uint64_t ProcessId() { return GetCurrentProcessId(); }

bool ProcessRuns(uint64_t pid) {
  if (pid == 0 || pid > 0xFFFFFFFFull) return true;
  const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (h == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool runs = !GetExitCodeProcess(h, &code) || code == STILL_ACTIVE;
  CloseHandle(h);
  return runs;
}

namespace {

constexpr int kTrackedSlots = 64;
std::atomic<wchar_t*> gTracked[kTrackedSlots];
// Tracking costs an allocation per save: only once the handler is there.
std::atomic<bool> gTracking{false};

// Runs on a thread of its own while the program goes on: the files are
// deleted as they stand (opened with FILE_SHARE_DELETE), then the default
// handler ends the process.
BOOL WINAPI RemoveTrackedAndStop(DWORD) {
  for (std::atomic<wchar_t*>& slot : gTracked) {
    if (const wchar_t* name = slot.load()) DeleteFileW(name);
  }
  return FALSE;
}

}  // namespace

void TrackTemporary(const std::filesystem::path& path, bool on) {
  if (!gTracking.load()) return;
  if (on) {
    wchar_t* name = _wcsdup(path.c_str());
    if (name == nullptr) return;
    for (std::atomic<wchar_t*>& slot : gTracked) {
      wchar_t* expected = nullptr;
      if (slot.compare_exchange_strong(expected, name)) return;
    }
    std::free(name);
    return;
  }
  for (std::atomic<wchar_t*>& slot : gTracked) {
    wchar_t* name = slot.load();
    // Not freed: the handler's thread may be reading it this moment.
    if (name != nullptr && std::wcscmp(name, path.c_str()) == 0 &&
        slot.compare_exchange_strong(name, nullptr)) {
      return;
    }
  }
}

void InstallStopCleanup() {
  gTracking.store(true);
  SetConsoleCtrlHandler(RemoveTrackedAndStop, TRUE);
}

}  // namespace vilk::platform::native
