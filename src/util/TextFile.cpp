#include "util/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/Platform.h"

namespace vilk {

namespace {

Text DecodeUtf16(std::string_view bytes, bool bigEndian) {
  Text out;
  out.resize(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(bytes[2 * i]);
    const auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
    out[i] = static_cast<char16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
  }
  if (bytes.size() % 2 != 0) out.push_back(0xFFFD);  // a cut-off last unit
  return out;
}

// Cuts at CR LF, lone CR and lone LF; a break at the very end makes no extra
// line. Works on bytes as well as on units: CR and LF never occur inside a
// CP932 or UTF-8 multi-byte character. The next CR and the next LF are each
// looked up once and kept until passed: looking up both afresh for every
// line would make a file of lone CRs quadratic.
template <typename Char>
class LineCutter {
 public:
  using View = std::basic_string_view<Char>;

  explicit LineCutter(View text) : text_(text), cr_(Find(Char('\r'))), lf_(Find(Char('\n'))) {}

  bool AtEnd() const { return pos_ >= text_.size(); }

  // The text from the current line's start on.
  View Rest() const { return text_.substr(pos_); }

  // The current line; moves past it and its break.
  View Next() {
    if (cr_ < pos_) cr_ = Find(Char('\r'));
    if (lf_ < pos_) lf_ = Find(Char('\n'));
    const size_t end = cr_ < lf_ ? cr_ : lf_;
    const View line = text_.substr(pos_, end - pos_);
    pos_ = end + LineBreakLength(text_, end);
    return line;
  }

  // Moves past `length` units taken elsewhere: whole lines with their
  // breaks, so the count must end after a break (not between CR and LF) or
  // at the end of the text; false, and nothing moved, otherwise.
  bool Skip(size_t length) {
    const size_t end = pos_ + length, n = text_.size();
    if (length == 0 || length > n - pos_) return false;
    if (end < n) {
      const Char last = text_[end - 1];
      if (last != Char('\r') && last != Char('\n')) return false;
      if (last == Char('\r') && text_[end] == Char('\n')) return false;
    }
    pos_ = end;
    return true;
  }

 private:
  // Position of the next c from pos_, or the text's size when there is none.
  size_t Find(Char c) const {
    const size_t p = text_.find(c, pos_);
    return p == View::npos ? text_.size() : p;
  }

  View text_;
  size_t pos_ = 0;
  size_t cr_, lf_;
};

// The line widened unit for unit when it is all ASCII (the common case in
// exchange files: numbers and keywords), kept in `buffer` so that no line
// needs an allocation of its own; false at the first byte above 0x7F.
bool WidenAscii(std::string_view bytes, Text& buffer, TextView& line) {
  if (buffer.size() < bytes.size()) buffer.resize(bytes.size());
  char16_t* out = buffer.data();
  for (const char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    if (u >= 0x80) return false;
    *out++ = u;
  }
  line = TextView(buffer.data(), bytes.size());
  return true;
}

template <typename Decode>
void ForEachByteLine(std::string_view bytes, Decode decode,
                     const std::function<void(TextView)>& line,
                     const std::function<size_t(std::string_view)>& asciiLines) {
  LineCutter<char> cut(bytes);
  Text buffer;
  TextView wide;
  while (!cut.AtEnd()) {
    if (asciiLines && cut.Skip(asciiLines(cut.Rest()))) continue;
    const std::string_view raw = cut.Next();
    if (!asciiLines && WidenAscii(raw, buffer, wide)) {
      line(wide);
    } else {
      line(decode(raw));
    }
  }
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool ForEachTextLine(std::string_view bytes, const std::function<void(TextView)>& line,
                     const std::function<size_t(std::string_view)>& asciiLines) {
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    ForEachByteLine(
        bytes.substr(3), [](std::string_view raw) { return FromUtf8(raw); }, line, asciiLines);
    return true;
  }
  const bool le = bytes.starts_with("\xFF\xFE");
  if (le || bytes.starts_with("\xFE\xFF")) {
    const Text text = DecodeUtf16(bytes.substr(2), !le);
    LineCutter<char16_t> cut(text);
    while (!cut.AtEnd()) line(cut.Next());
    return false;
  }
  ForEachByteLine(
      bytes, [](std::string_view raw) { return platform::DecodeAnsi(raw); }, line, asciiLines);
  return false;
}

TextFileContent DecodeTextFile(std::string_view bytes) {
  TextFileContent content;
  content.utf8Bom =
      ForEachTextLine(bytes, [&content](TextView line) { content.lines.emplace_back(line); });
  return content;
}

Text PathText(const std::filesystem::path& path) {
  try {
    return path.u16string();
  } catch (...) {
    return FromUtf8(path.string());
  }
}

std::optional<std::string> LoadFileBytes(const std::filesystem::path& path,
                                         platform::FileFailure* failure, uint64_t maxBytes) {
  uint64_t size = 0;
  std::unique_ptr<std::FILE, FileCloser> file(platform::OpenRegularFile(path, &size, failure));
  if (!file) return std::nullopt;
  const auto tooLarge = [&] {
    if (failure) *failure = {platform::FileProblem::kTooLarge, platform::FileStep::kRead, path, {}};
    return std::nullopt;
  };
  if (size > maxBytes) return tooLarge();
  // Straight into the string, sized by the file's size and grown by halves
  // when the file turns out longer (it may grow while it is read).
  std::string bytes(static_cast<size_t>(size) + 1, '\0');
  size_t have = 0;
  for (;;) {
    have += std::fread(bytes.data() + have, 1, bytes.size() - have, file.get());
    if (have > maxBytes) return tooLarge();
    if (have < bytes.size()) break;
    bytes.resize(bytes.size() + bytes.size() / 2);
  }
  if (std::ferror(file.get())) {
    if (failure) *failure = {platform::FileProblem::kOther, platform::FileStep::kRead, path, {}};
    return std::nullopt;
  }
  bytes.resize(have);
  return bytes;
}

std::optional<TextFileContent> LoadTextFile(const std::filesystem::path& path,
                                            platform::FileFailure* failure) {
  const auto bytes = LoadFileBytes(path, failure);
  if (!bytes) return std::nullopt;
  return DecodeTextFile(*bytes);
}

namespace {

// The units of `s` as bytes into dst (room for s.size()) while they are
// ASCII; false at the first one that is not, dst then partly written.
bool NarrowAscii(TextView s, char* dst) {
  const char16_t* src = s.data();
  const size_t n = s.size();
  size_t i = 0;
  // Four units a test: the mask is the same in either byte order.
  for (; i + 4 <= n; i += 4) {
    uint64_t units;
    std::memcpy(&units, src + i, sizeof units);
    if ((units & 0xFF80FF80FF80FF80ull) != 0) return false;
    dst[i] = static_cast<char>(src[i]);
    dst[i + 1] = static_cast<char>(src[i + 1]);
    dst[i + 2] = static_cast<char>(src[i + 2]);
    dst[i + 3] = static_cast<char>(src[i + 3]);
  }
  for (; i < n; ++i) {
    if (src[i] >= 0x80) return false;
    dst[i] = static_cast<char>(src[i]);
  }
  return true;
}

// Lines: std::vector<Text> or TextList, each line readable as a TextView.
template <class Lines>
std::string EncodeLines(const Lines& lines, bool utf8Bom) {
  size_t total = 0;
  for (const TextView line : lines) total += line.size() + 2;
  if (utf8Bom) {
    Text joined;
    joined.reserve(total);
    for (const TextView line : lines) {
      joined += line;
      joined += u"\r\n";
    }
    return "\xEF\xBB\xBF" + ToUtf8(joined);
  }
  // Line by line: no character spans a line end, so this is the whole text's
  // encoding. An ASCII line is copied as it is; only the others go through
  // the code-page converter. Written through a pointer into a string sized
  // once (grown only when coded lines take more bytes than units).
  std::string out(total, '\0');
  size_t at = 0;
  const auto room = [&out, &at](size_t bytes) {
    if (at + bytes > out.size()) out.resize(std::max(at + bytes, out.size() + out.size() / 2));
    return out.data() + at;
  };
  for (const TextView line : lines) {
    char* dst = room(line.size() + 2);
    if (NarrowAscii(line, dst)) {
      at += line.size();
    } else {
      const std::string coded = platform::EncodeAnsi(line);
      dst = room(coded.size() + 2);
      coded.copy(dst, coded.size());
      at += coded.size();
    }
    out[at++] = '\r';
    out[at++] = '\n';
  }
  out.resize(at);
  return out;
}

}  // namespace

std::string EncodeTextFile(const std::vector<Text>& lines, bool utf8Bom) {
  return EncodeLines(lines, utf8Bom);
}

std::string EncodeTextList(const TextList& lines, bool utf8Bom) {
  return EncodeLines(lines, utf8Bom);
}

}  // namespace vilk
