#pragma once
// Whole-file text reading and writing in the host's conventions: the encoding
// comes from the byte-order mark, lines end in CR LF, CR or LF on reading and
// in CR LF on writing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileFailure.h"
#include "util/Text.h"
#include "util/TextList.h"

namespace vilk {

struct TextFileContent {
  std::vector<Text> lines;
  bool utf8Bom = false;  // the file began with EF BB BF
};

// Length of the line break that starts at `at`: 2 for CR LF, 1 for a lone
// CR or LF, 0 for anything else or at the end.
template <typename Char>
size_t LineBreakLength(std::basic_string_view<Char> text, size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == Char('\n')) return 1;
  if (text[at] != Char('\r')) return 0;
  return at + 1 < text.size() && text[at + 1] == Char('\n') ? 2 : 1;
}

// Reads and decodes a whole file: EF BB BF UTF-8, FF FE UTF-16LE, FE FF
// UTF-16BE (the mark is not part of the text), no mark: CP932. Lines are cut
// at CR LF, lone CR and lone LF; a break at the very end adds no empty line,
// and an empty file has no lines. nullopt when the file cannot be opened or
// read, with the reason in *failure when given (LoadFileBytes). Malformed
// bytes decode to U+FFFD.
std::optional<TextFileContent> LoadTextFile(const std::filesystem::path& path,
                                            platform::FileFailure* failure = nullptr);

// Same decoding and splitting for bytes already in memory.
TextFileContent DecodeTextFile(std::string_view bytes);

// The same decoding and splitting, one line at a time: `line` gets every
// line in order, and its view lives only for that call. Nothing else is
// kept, so reading a large file needs no more memory than the file's bytes
// and its longest line (a UTF-16 file is decoded whole first). Returns true
// when the bytes begin with EF BB BF.
// `asciiLines`, when given, is offered the rest of a CP932 or UTF-8 file at
// each line start first, undecoded: lines of ASCII bytes read the same in
// either, one unit a byte, so decoding them can be skipped. It takes as many
// whole lines as it likes, each with its break (CR LF, CR or LF), and
// returns the number of bytes taken: 0 when the first line is not for it,
// which then goes decoded to `line`. A count that does not end after a
// break (or at the end of the text) is not believed.
bool ForEachTextLine(std::string_view bytes, const std::function<void(TextView)>& line,
                     const std::function<size_t(std::string_view)>& asciiLines = nullptr);

// A file name as the user reads it in a message. Never fails: a POSIX name
// that is not valid UTF-8 shows U+FFFD where its bad bytes are.
Text PathText(const std::filesystem::path& path);

// The whole of a regular file as bytes; nullopt with the reason in *failure
// (when given) when it cannot be opened or read, is no regular file (a
// folder, a FIFO, a device: refused without waiting on it), or holds more
// than maxBytes (kTooLarge: not read further).
inline constexpr uint64_t kNoByteLimit = UINT64_MAX;
std::optional<std::string> LoadFileBytes(const std::filesystem::path& path,
                                         platform::FileFailure* failure = nullptr,
                                         uint64_t maxBytes = kNoByteLimit);

// Every line followed by CR LF; UTF-8 preceded by EF BB BF when utf8Bom,
// otherwise CP932 with '?' for characters it cannot hold.
std::string EncodeTextFile(const std::vector<Text>& lines, bool utf8Bom);
// The same for the lines of a TextList, read straight from its buffer.
std::string EncodeTextList(const TextList& lines, bool utf8Bom);

}  // namespace vilk
