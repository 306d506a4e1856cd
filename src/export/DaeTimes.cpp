#include "export/DaeTimes.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string_view>

#include "util/Text.h"

namespace vilk {

namespace {

// Lines of a byte stream, ended by CR LF, CR or LF.
class LineReader {
 public:
  explicit LineReader(std::streambuf* buf) : buf_(buf) {}

  // False at the end of the stream (no more lines).
  bool Next(std::string& line) {
    line.clear();
    using Traits = std::streambuf::traits_type;
    int c = buf_->sbumpc();
    if (c == Traits::eof()) return false;
    while (c != Traits::eof() && c != '\n' && c != '\r') {
      line += static_cast<char>(c);
      c = buf_->sbumpc();
    }
    if (c == '\r' && buf_->sgetc() == '\n') buf_->sbumpc();
    return true;
  }

 private:
  std::streambuf* buf_;
};

bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

// Position of "<created>" in the line, letter case ignored, or npos.
size_t FindCreatedTag(std::string_view line) {
  constexpr std::string_view kTag = "<created>";
  if (line.size() < kTag.size()) return std::string_view::npos;
  for (size_t p = 0; p + kTag.size() <= line.size(); ++p) {
    size_t i = 0;
    while (i < kTag.size()) {
      char c = line[p + i];
      if (IsUpper(c)) c = static_cast<char>(c - 'A' + 'a');
      if (c != kTag[i]) break;
      ++i;
    }
    if (i == kTag.size()) return p;
  }
  return std::string_view::npos;
}

// Without spaces, ideographic spaces (UTF-8 E3 80 80) and control characters.
std::string StripBlanks(std::string_view s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c <= 0x20) continue;
    if (c == 0xE3 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        static_cast<unsigned char>(s[i + 2]) == 0x80) {
      i += 2;
      continue;
    }
    r += s[i];
  }
  return r;
}

// Text that stands in an XML element unchanged: well-formed UTF-8 without
// "&", "]]>" or control characters other than tab.
bool IsPlainXmlText(const std::string& s) {
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '&' || (c < 0x20 && ch != '\t')) return false;
  }
  return s.find("]]>") == std::string::npos && ToUtf8(FromUtf8(s)) == s;
}

}  // namespace

std::optional<std::string> ReadDaeCreated(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    LineReader lines(in.rdbuf());
    std::string line;
    while (lines.Next(line)) {
      const size_t p = FindCreatedTag(line);
      if (p == std::string::npos) continue;
      std::string value = StripBlanks(std::string_view(line).substr(p + 9));
      if (value.empty() && !lines.Next(value)) value.clear();
      const size_t lt = value.find('<');
      if (lt != std::string::npos) value.resize(lt);
      // The value goes into the new document byte for byte, so only plain
      // XML text may come along; anything else costs the created time.
      if (!IsPlainXmlText(value)) return std::nullopt;
      return value;
    }
  } catch (...) {
    // An unreadable old file only costs its created time.
  }
  return std::nullopt;
}

LocalDateTime SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  // The program has one thread; localtime's shared buffer is safe here.
  const std::tm* tm = std::localtime(&now);
  if (tm == nullptr) return {};
  return {tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday, tm->tm_hour, tm->tm_min, tm->tm_sec};
}

std::string FormatDaeTime(const LocalDateTime& t) {
  char buf[80];
  const int len = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month,
                                t.day, t.hour, t.minute, t.second);
  return std::string(buf, static_cast<size_t>(std::max(len, 0)));
}

std::pair<std::string, std::string> DaeDocumentTimes(const std::filesystem::path& path,
                                                     const LocalClock& clock) {
  std::string now = FormatDaeTime(clock ? clock() : SystemLocalTime());
  // Saving again over a document keeps the date it was first made.
  std::string created = ReadDaeCreated(path).value_or(now);
  return {std::move(created), std::move(now)};
}

}  // namespace vilk
