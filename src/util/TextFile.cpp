#include "util/TextFile.h"

#include <cstdio>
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

// Cuts at CR LF, lone CR and lone LF and hands each line to `make`; a break
// at the very end makes no extra line. Works on bytes as well as on units:
// CR and LF never occur inside a CP932 or UTF-8 multi-byte character.
template <typename Char, typename Make>
std::vector<Text> SplitLines(std::basic_string_view<Char> text, Make make) {
  std::vector<Text> lines;
  size_t breaks = 0;
  for (const Char c : text) breaks += c == Char('\n');
  lines.reserve(breaks + 1);
  const size_t n = text.size();
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    const Char c = text[i];
    if (c != Char('\r') && c != Char('\n')) continue;
    lines.push_back(make(text.substr(start, i - start)));
    if (c == Char('\r') && i + 1 < n && text[i + 1] == Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) lines.push_back(make(text.substr(start)));
  return lines;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

TextFileContent DecodeTextFile(std::string_view bytes) {
  TextFileContent content;
  const auto same = [](TextView line) { return Text(line); };
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    content.utf8Bom = true;
    content.lines = SplitLines(bytes.substr(3), [](std::string_view line) { return FromUtf8(line); });
  } else if (bytes.starts_with("\xFF\xFE")) {
    content.lines = SplitLines(TextView(DecodeUtf16(bytes.substr(2), false)), same);
  } else if (bytes.starts_with("\xFE\xFF")) {
    content.lines = SplitLines(TextView(DecodeUtf16(bytes.substr(2), true)), same);
  } else {
    // Line by line, so that only lines with non-ASCII bytes reach the
    // code-page converter.
    content.lines = SplitLines(bytes, [](std::string_view line) { return platform::DecodeAnsi(line); });
  }
  return content;
}

std::optional<TextFileContent> LoadTextFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::unique_ptr<std::FILE, FileCloser> file(platform::OpenFile(path, "rb"));
  if (!file) return std::nullopt;
  std::string bytes;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec) bytes.reserve(static_cast<size_t>(size));
  char chunk[1 << 16];
  for (;;) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.append(chunk, got);
    if (got < sizeof chunk) break;
  }
  if (std::ferror(file.get())) return std::nullopt;
  return DecodeTextFile(bytes);
}

std::string EncodeTextFile(const std::vector<Text>& lines, bool utf8Bom) {
  Text joined;
  size_t total = 0;
  for (const auto& line : lines) total += line.size() + 2;
  joined.reserve(total);
  for (const auto& line : lines) {
    joined += line;
    joined += u"\r\n";
  }
  if (utf8Bom) return "\xEF\xBB\xBF" + ToUtf8(joined);
  return platform::EncodeAnsi(joined);
}

}  // namespace vilk
