#pragma once
// The text of a COLLADA document and the created time of an older one; the
// parts of SaveDaeFile that touch no file system.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/T3DEntData.h"

namespace vilk {

// Appends the whole document for `model` to `out`: coordinates and normal
// components times q (= scl * 0.001) with `decimals` decimals (0..12),
// lines ended by CR LF, no byte-order mark. Items are grouped by colour in
// one pass over the store (colours numbered by first appearance); items of
// an unknown kind or with an index outside their list are left out.
// `created` and `modified` are written as given (bytes, unchanged).
// Returns false when a value is not finite: `out` then holds a partial
// document that must not be written.
bool BuildDaeDocument(const T3DEntData& model, double q, int32_t decimals,
                      std::string_view created, std::string_view modified, std::string& out);

// Appends the document's head, from the XML declaration to </asset>:
// authoring data, `created` and `modified` as given, Z up. Shared by the
// default and the compact document.
void AppendDaeHead(std::string& out, std::string_view created, std::string_view modified);

// The number of colours (effects) the document of `model` has.
size_t DaeColourCount(const T3DEntData& model);

// The created time of an older document at `path`: the text after the first
// "<created>" (any letter case) on its line with spaces, ideographic spaces
// and control characters removed, or, when that leaves nothing, the whole
// next line; cut before its first "<". Bytes as read, unchanged; may be
// empty. nullopt when there is no such file, it cannot be read, it holds
// no "<created>", or the value is not plain XML text (malformed UTF-8, an
// "&", "]]>" or a control character other than tab), which the new
// document could not carry unchanged.
std::optional<std::string> ReadDaeCreated(const std::filesystem::path& path);

}  // namespace vilk
