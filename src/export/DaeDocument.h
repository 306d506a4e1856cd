#pragma once
// The text of the default COLLADA document, written to a sink; no file is
// read or written here (SaveModel does that).
#include <cstdint>
#include <string>
#include <string_view>

#include "export/ByteSink.h"
#include "export/ColourGroups.h"
#include "model/T3DEntData.h"

namespace vilk {

// Writes the whole document for `model` to `sink`: coordinates and normal
// components times q (= scl * 0.001) with `decimals` decimals (0..12),
// lines ended by CR LF, no byte-order mark. `table` is the model's colour
// grouping (GroupByColour; colours numbered by first appearance); items
// of an unknown kind or with an index outside their list are left out.
// `created` and `modified` are written as given (bytes, unchanged).
// Memory beyond the table stays at about one piece, whatever the model's
// size. `progress` hears of every piece handed on, the work counting each
// face three times (its positions, normals and indices) and each line
// twice. kNotFinite when a value is not finite, kSinkFailed when the sink
// refused a piece: the sink then has part of a document, which must not be
// kept; writing stops at the first failure.
WriteStatus WriteDaeDocument(const T3DEntData& model, const ColourTable& table, double q,
                             int32_t decimals, std::string_view created, std::string_view modified,
                             const ByteSink& sink, const WriteProgress& progress = {});

// The same document appended to `out` in memory (tests, benchmarks, the
// fuzzers). Returns false when a value is not finite: `out` then holds a
// partial document.
bool BuildDaeDocument(const T3DEntData& model, double q, int32_t decimals, std::string_view created,
                      std::string_view modified, std::string& out);

// Whose contributor block a document's head carries: the default document
// keeps the one it has always had; our own documents name this program as
// the authoring tool and claim no author or copyright.
enum class DaeContributor { kDefault, kOurs };

// Appends the document's head, from the XML declaration to </asset>:
// authoring data, `created` and `modified` as given, Z up. Shared by the
// default and the compact document.
void AppendDaeHead(std::string& out, std::string_view created, std::string_view modified,
                   DaeContributor contributor = DaeContributor::kDefault);

// The number of colours (effects) the document of `model` has.
size_t DaeColourCount(const T3DEntData& model);

}  // namespace vilk
