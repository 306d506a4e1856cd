// POSIX services: CP932 through glibc's iconv, /proc for the executable.
#include <fcntl.h>
#include <iconv.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/NativeFile.h"
#include "platform/Platform.h"

namespace vilk::platform {

namespace {

constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE"
                                                                                : "UTF-16BE";

// One open descriptor per direction and thread, reset before every use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
  // Converts as much as it can; returns errno of the stop, or 0 when done.
  int run(const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    char* src = const_cast<char*>(in);
    const size_t r = iconv(cd_, &src, &inLeft, &out, &outLeft);
    in = src;
    return r == static_cast<size_t>(-1) ? errno : 0;
  }

 private:
  iconv_t cd_;
};

Converter& Decoder() {
  thread_local Converter c(kUtf16Native, "CP932");
  return c;
}

Converter& Encoder() {
  thread_local Converter c("CP932", kUtf16Native);
  return c;
}

bool AllAscii(std::string_view bytes) {
  for (const char b : bytes) {
    if (static_cast<unsigned char>(b) >= 0x80) return false;
  }
  return true;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Single bytes that Windows' code page 932 maps both ways and glibc's CP932
// refuses: without them a file would read and write differently on the two
// builds.
struct SingleByte {
  unsigned char byte;
  char16_t ch;
};
constexpr SingleByte kWindowsSingleBytes[] = {
    {0x80, u'\u0080'}, {0xA0, u'\uF8F0'}, {0xFD, u'\uF8F1'}, {0xFE, u'\uF8F2'}, {0xFF, u'\uF8F3'},
};

// The character of one of those bytes, or 0.
char16_t WindowsSingleByteChar(unsigned char b) {
  for (const SingleByte& s : kWindowsSingleBytes) {
    if (s.byte == b) return s.ch;
  }
  return 0;
}

// The byte of one of those characters, or 0.
unsigned char WindowsSingleByte(char16_t c) {
  for (const SingleByte& s : kWindowsSingleBytes) {
    if (s.ch == c) return s.byte;
  }
  return 0;
}

// Whether the CP932 bytes decode to exactly `ch`.
bool DecodesTo(const char* bytes, size_t n, std::u16string_view ch) {
  Converter& cd = Decoder();
  if (!cd.ok()) return false;
  char16_t units[4];
  char* dst = reinterpret_cast<char*>(units);
  size_t outLeft = sizeof units;
  const char* in = bytes;
  size_t inLeft = n;
  cd.reset();
  if (cd.run(in, inLeft, dst, outLeft) != 0 || inLeft != 0) return false;
  const size_t got = (sizeof units - outLeft) / sizeof(char16_t);
  return std::u16string_view(units, got) == ch;
}

}  // namespace

std::u16string DecodeAnsi(std::string_view bytes) {
  std::u16string out;
  if (AllAscii(bytes)) {
    out.resize(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<char16_t>(bytes[i]);
    return out;
  }
  // Every CP932 byte or byte pair gives at most one UTF-16 unit.
  out.resize(bytes.size());
  Converter& cd = Decoder();
  const char* in = bytes.data();
  size_t inLeft = bytes.size();
  char* dst = reinterpret_cast<char*>(out.data());
  size_t outLeft = out.size() * sizeof(char16_t);
  if (cd.ok()) cd.reset();
  while (inLeft > 0) {
    const int err = cd.ok() ? cd.run(in, inLeft, dst, outLeft) : EILSEQ;
    if (err == 0) break;
    if (err == E2BIG) {
      // Not expected, but never write past the buffer: grow and go on.
      const size_t used = out.size() * sizeof(char16_t) - outLeft;
      out.resize(out.size() * 2 + 16);
      dst = reinterpret_cast<char*>(out.data()) + used;
      outLeft = out.size() * sizeof(char16_t) - used;
      continue;
    }
    // Invalid or cut-off sequence: one replacement (or the byte's own
    // character, for the bytes only Windows maps), then resume one byte on.
    if (outLeft < sizeof(char16_t)) {
      const size_t used = out.size() * sizeof(char16_t) - outLeft;
      out.resize(out.size() + 16);
      dst = reinterpret_cast<char*>(out.data()) + used;
      outLeft = out.size() * sizeof(char16_t) - used;
    }
    const char16_t own = WindowsSingleByteChar(static_cast<unsigned char>(*in));
    const char16_t repl = own != 0 ? own : char16_t{0xFFFD};
    std::memcpy(dst, &repl, sizeof repl);
    dst += sizeof repl;
    outLeft -= sizeof repl;
    ++in;
    --inLeft;
    if (cd.ok()) cd.reset();
  }
  out.resize(out.size() - outLeft / sizeof(char16_t));
  return out;
}

std::string EncodeAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  Converter& cd = Encoder();
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (const unsigned char b = WindowsSingleByte(c); b != 0) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // One character: a unit, or a surrogate pair taken together.
    const size_t units = IsHigh(c) && i + 1 < n && IsLow(text[i + 1]) ? 2 : 1;
    char buf[8];
    char* dst = buf;
    size_t outLeft = sizeof buf;
    const char* in = reinterpret_cast<const char*>(text.data() + i);
    size_t inLeft = units * sizeof(char16_t);
    bool converted = false;
    if (cd.ok() && !(units == 1 && (IsHigh(c) || IsLow(c)))) {
      cd.reset();
      converted = cd.run(in, inLeft, dst, outLeft) == 0 && inLeft == 0;
    }
    // glibc maps some characters CP932 has no code for to look-alikes (¢ to
    // ￠, ¥ to a backslash): only a code that decodes back to the same
    // character counts, as Windows writes without its best-fit mapping.
    if (converted) {
      converted = DecodesTo(buf, static_cast<size_t>(dst - buf), text.substr(i, units));
    }
    if (converted) {
      out.append(buf, static_cast<size_t>(dst - buf));
    } else {
      out.push_back('?');
    }
    i += units;
  }
  return out;
}

bool EscapeKeyDown() { return false; }

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

std::FILE* OpenRegularFile(const std::filesystem::path& path, uint64_t* size,
                           FileFailure* failure) {
  const auto fail = [&](FileFailure f) -> std::FILE* {
    if (failure) *failure = std::move(f);
    return nullptr;
  };
  // Without waiting: opening a FIFO for reading blocks until a writer comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(native::Failure(FileStep::kRead, path, errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(native::Failure(FileStep::kRead, path, err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail({S_ISDIR(st.st_mode) ? FileProblem::kIsFolder : FileProblem::kNotRegular,
                 FileStep::kRead, path, {}});
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) {
    const int err = errno;
    ::close(fd);
    return fail(native::Failure(FileStep::kRead, path, err));
  }
  if (size) *size = static_cast<uint64_t>(st.st_size);
  return f;
}

std::vector<std::string> Utf8Arguments(int argc, const char* const* argv) {
  std::vector<std::string> args;
  args.reserve(argc > 0 ? static_cast<size_t>(argc) : 0);
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

std::filesystem::path PathFromUtf8(std::string_view name) {
  return std::filesystem::path(std::string(name));
}

void AdviseLargePages(void* data, size_t size) {
#ifdef MADV_HUGEPAGE
  // madvise wants whole pages: the part of the range they cover.
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
  const auto end = (reinterpret_cast<uintptr_t>(data) + size) / page * page;
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data, (void)size;
#endif
}

bool IsTerminal(std::FILE* f) { return f != nullptr && ::isatty(::fileno(f)) == 1; }

bool IsConsole(std::FILE*) { return false; }

bool WriteConsoleText(std::FILE*, std::u16string_view) { return false; }

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return p;
}

bool ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 std::string* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  const int err = errno;
  if (error) {
    *error = "cannot rename \"" + from.string() + "\" to \"" + to.string() +
             "\": " + std::generic_category().message(err);
  }
  return false;
}

}  // namespace vilk::platform
