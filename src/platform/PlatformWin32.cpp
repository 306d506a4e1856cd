// Win32 services: the ANSI code page (CP_ACP, 932 on the host's machines)
// through MultiByteToWideChar/WideCharToMultiByte, wide-character file names,
// the module file name for the executable, the wide command line.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
// windows.h names its own ReplaceFile; ours is the one declared in Platform.h.
#undef ReplaceFile

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>
#include <system_error>

#include "platform/NativeFile.h"
#include "platform/Platform.h"

namespace vilk::platform {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

const wchar_t* Wide(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Strict conversion of a run of bytes; false when any of them is not valid
// in the code page. Appends to `out`.
bool DecodeStrict(const char* bytes, int n, std::u16string& out) {
  if (n == 0) return true;
  const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, n, nullptr, 0);
  if (units <= 0) return false;
  const size_t at = out.size();
  out.resize(at + static_cast<size_t>(units));
  const int written = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, n,
                                          reinterpret_cast<wchar_t*>(out.data() + at), units);
  if (written != units) {
    out.resize(at);
    return false;
  }
  return true;
}

// Strict conversion of one character (one unit or a surrogate pair): false
// when the code page cannot hold it exactly. Appends to `out`.
bool EncodeStrict(std::u16string_view ch, std::string& out) {
  // UTF-7 and UTF-8 code pages refuse the default-character arguments.
  const UINT acp = GetACP();
  const bool canReport = acp != CP_UTF7 && acp != CP_UTF8;
  const DWORD flags = canReport ? WC_NO_BEST_FIT_CHARS : 0;
  BOOL usedDefault = FALSE;
  char buf[16];
  const int n = WideCharToMultiByte(CP_ACP, flags, Wide(ch), static_cast<int>(ch.size()), buf,
                                    sizeof buf, nullptr, canReport ? &usedDefault : nullptr);
  if (n <= 0 || usedDefault) return false;
  out.append(buf, static_cast<size_t>(n));
  return true;
}

// One single byte that the strict conversion refuses only because the code
// page maps it into the private use area (as 932 maps A0, FD, FE and FF):
// the code page defines it, and it is written back as that byte, so it is
// read as its character too. Appends to `out`.
bool DecodePrivateUseByte(char byte, std::u16string& out) {
  wchar_t ch = 0;
  if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &ch, 1) != 1) return false;
  if (ch < 0xE000 || ch > 0xF8FF) return false;
  out.push_back(static_cast<char16_t>(ch));
  return true;
}

std::string Utf8(const std::filesystem::path& p) {
  const std::u8string s = p.u8string();
  return std::string(s.begin(), s.end());
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD, so this never fails.
std::string Utf8(std::wstring_view w) {
  if (w.empty() || w.size() > static_cast<size_t>(INT32_MAX)) return {};
  const int n = static_cast<int>(w.size());
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, w.data(), n, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), n, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::string SystemMessage(DWORD code) {
  wchar_t* buf = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&buf),
      0, nullptr);
  std::wstring text;
  if (n > 0 && buf != nullptr) text.assign(buf, n);
  if (buf != nullptr) LocalFree(buf);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
    text.pop_back();
  }
  if (text.empty()) return "system error " + std::to_string(code);
  return Utf8(std::filesystem::path(text));
}

}  // namespace

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  // The whole text at once; only a text with faults is walked character by
  // character, so that each bad byte costs one U+FFFD and no more.
  if (bytes.size() <= static_cast<size_t>(INT32_MAX) &&
      DecodeStrict(bytes.data(), static_cast<int>(bytes.size()), out)) {
    return out;
  }
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    if (IsDBCSLeadByte(b) && i + 1 < bytes.size() && DecodeStrict(bytes.data() + i, 2, out)) {
      i += 2;
      continue;
    }
    if (!IsDBCSLeadByte(b) &&
        (DecodeStrict(bytes.data() + i, 1, out) || DecodePrivateUseByte(bytes[i], out))) {
      ++i;
      continue;
    }
    out.push_back(u'\uFFFD');
    ++i;
  }
  return out;
}

std::string EncodeAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // One character: a unit, or a surrogate pair taken together, gives one
    // '?' when the code page has no place for it.
    const size_t units = IsHigh(c) && i + 1 < n && IsLow(text[i + 1]) ? 2 : 1;
    const bool lone = units == 1 && (IsHigh(c) || IsLow(c));
    if (lone || !EncodeStrict(text.substr(i, units), out)) out.push_back('?');
    i += units;
  }
  return out;
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  // The C runtime's fopen modes, with "x" (create, never open an existing
  // file) done through _wopen, which every runtime version understands.
  if (std::strchr(mode, 'x') != nullptr) {
    if (mode[0] != 'w') {
      errno = EINVAL;
      return nullptr;
    }
    const bool text = std::strchr(mode, 't') != nullptr;
    const bool update = std::strchr(mode, '+') != nullptr;
    int flags = _O_CREAT | _O_EXCL | _O_TRUNC | (update ? _O_RDWR : _O_WRONLY);
    flags |= text ? _O_TEXT : _O_BINARY;
    const int fd = _wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = _wfdopen(fd, update ? (text ? L"w+t" : L"w+b") : (text ? L"wt" : L"wb"));
    if (f == nullptr) _close(fd);
    return f;
  }
  std::wstring wmode;
  for (const char* m = mode; *m != '\0'; ++m) wmode.push_back(static_cast<wchar_t>(*m));
  return _wfopen(path.c_str(), wmode.c_str());
}

std::FILE* OpenRegularFile(const std::filesystem::path& path, uint64_t* size,
                           FileFailure* failure) {
  const auto fail = [&](FileFailure f) -> std::FILE* {
    if (failure) *failure = std::move(f);
    return nullptr;
  };
  const DWORD attrs = GetFileAttributesW(path.c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return fail({FileProblem::kIsFolder, FileStep::kRead, path, {}});
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return fail(native::Failure(FileStep::kRead, path, static_cast<int>(GetLastError())));
  // A pipe, a console or a device such as NUL is no file of bytes.
  LARGE_INTEGER bytes{};
  if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &bytes)) {
    CloseHandle(h);
    return fail({FileProblem::kNotRegular, FileStep::kRead, path, {}});
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return fail({FileProblem::kOther, FileStep::kRead, path, {}});
  }
  std::FILE* f = _fdopen(fd, "rb");
  if (f == nullptr) {
    _close(fd);
    return fail({FileProblem::kOther, FileStep::kRead, path, {}});
  }
  if (size) *size = static_cast<uint64_t>(bytes.QuadPart);
  return f;
}

std::vector<std::string> Utf8Arguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  int n = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n)) {
    args.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) args.push_back(Utf8(std::wstring_view(wide[i])));
    LocalFree(wide);
    return args;
  }
  for (int i = 0; i < argc; ++i) {
    const std::u16string text = DecodeAnsi(argv[i]);
    args.push_back(Utf8(std::wstring_view(Wide(text), text.size())));
  }
  return args;
}

std::filesystem::path PathFromUtf8(std::string_view name) {
  if (name.empty() || name.size() > static_cast<size_t>(INT32_MAX)) return {};
  const int n = static_cast<int>(name.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, name.data(), n, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name.data(), n, wide.data(), units);
  return std::filesystem::path(std::move(wide));
}

// Large pages need a privilege that ordinary users lack: no hint here.
void AdviseLargePages(void*, size_t) {}

bool IsTerminal(std::FILE* f) { return f != nullptr && _isatty(_fileno(f)) != 0; }

namespace {

HANDLE HandleOf(std::FILE* f) {
  if (f == nullptr) return INVALID_HANDLE_VALUE;
  const int fd = _fileno(f);
  return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

bool IsConsole(std::FILE* f) {
  // _isatty also holds for NUL and other character devices; only a console
  // has a console mode.
  DWORD mode = 0;
  const HANDLE h = HandleOf(f);
  return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

bool WriteConsoleText(std::FILE* f, std::u16string_view text) {
  const HANDLE h = HandleOf(f);
  if (h == INVALID_HANDLE_VALUE || std::fflush(f) != 0) return false;
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  const auto* p = reinterpret_cast<const wchar_t*>(text.data());
  size_t left = text.size();
  while (left > 0) {
    // The console takes a bounded amount per call.
    const DWORD n = static_cast<DWORD>(std::min<size_t>(left, 8192));
    DWORD written = 0;
    if (!WriteConsoleW(h, p, n, &written, nullptr) || written == 0) return false;
    p += written;
    left -= written;
  }
  return true;
}

bool EscapeKeyDown() {
  // The high bit: the key is down now (the low bit only says it was pressed
  // since an earlier call, possibly by another program).
  return (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

std::filesystem::path ExecutablePath() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A full buffer may mean a cut-off name: try again with more room.
    if (n < buf.size()) {
      buf.resize(n);
      return std::filesystem::path(buf);
    }
    if (buf.size() >= 32768) return {};
    buf.resize(buf.size() * 2);
  }
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string* error) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  const DWORD err = GetLastError();
  if (error) {
    *error = "cannot rename \"" + Utf8(from) + "\" to \"" + Utf8(to) + "\": " + SystemMessage(err);
  }
  return false;
}

}  // namespace vilk::platform

namespace vilk::platform::native {

std::string ErrorText(int code) { return SystemMessage(static_cast<DWORD>(code)); }

}  // namespace vilk::platform::native
