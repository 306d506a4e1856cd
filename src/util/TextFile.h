#pragma once
// Whole-file text reading and writing in the host's conventions: the encoding
// comes from the byte-order mark, lines end in CR LF, CR or LF on reading and
// in CR LF on writing.
#include <filesystem>
#include <optional>
#include <string>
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

// Every line followed by CR LF; UTF-8 preceded by EF BB BF when utf8Bom,
// otherwise CP932 with '?' for characters it cannot hold.
std::string EncodeTextFile(const std::vector<Text>& lines, bool utf8Bom);

}  // namespace vilk
