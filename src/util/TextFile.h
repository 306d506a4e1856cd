#pragma once
// Whole-file text reading and writing in the host's conventions: the encoding
// comes from the byte-order mark, lines end in CR LF, CR or LF on reading and
// in CR LF on writing.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/Text.h"

namespace vilk {

struct TextFileContent {
  std::vector<Text> lines;
  bool utf8Bom = false;  // the file began with EF BB BF
};

// Reads and decodes a whole file: EF BB BF UTF-8, FF FE UTF-16LE, FE FF
// UTF-16BE (the mark is not part of the text), no mark: CP932. Lines are cut
// at CR LF, lone CR and lone LF; a break at the very end adds no empty line,
// and an empty file has no lines. nullopt when the file cannot be opened or
// read (a folder included). Malformed bytes decode to U+FFFD.
std::optional<TextFileContent> LoadTextFile(const std::filesystem::path& path);

// Same decoding and splitting for bytes already in memory.
TextFileContent DecodeTextFile(std::string_view bytes);

// The same decoding and splitting, one line at a time: `line` gets every
// line in order, and its view lives only for that call. Nothing else is
// kept, so reading a large file needs no more memory than the file's bytes
// and its longest line (a UTF-16 file is decoded whole first). Returns true
// when the bytes begin with EF BB BF.
// `asciiLine`, when given, is offered each line of a CP932 or UTF-8 file
// first, undecoded, as the rest of the text from the line's start: a line
// of ASCII bytes reads the same in either, one unit a byte, so decoding it
// can be skipped. It returns the length of the line it took, which must end
// at a CR, an LF or the end of the text, or npos for a line with a byte
// above 0x7F, which then goes decoded to `line`.
bool ForEachTextLine(std::string_view bytes, const std::function<void(TextView)>& line,
                     const std::function<size_t(std::string_view)>& asciiLine = nullptr);

// The whole file as bytes; nullopt when it cannot be opened or read (a
// folder included).
std::optional<std::string> LoadFileBytes(const std::filesystem::path& path);

// Every line followed by CR LF; UTF-8 preceded by EF BB BF when utf8Bom,
// otherwise CP932 with '?' for characters it cannot hold.
std::string EncodeTextFile(const std::vector<Text>& lines, bool utf8Bom);

}  // namespace vilk
