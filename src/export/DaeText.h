#pragma once
// The text pieces both COLLADA documents are made of (the default one of
// export/DaeDocument.h, the compact one of export/CompactDae.h; their shared
// head is AppendDaeHead there): lines indented by spaces and ended by CR LF,
// each piece appended to a buffer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/ColourGroups.h"

namespace vilk {

// The writers hand their text on in pieces of about this size, so that
// memory stays bounded whatever the model's size.
inline constexpr size_t kPieceBytes = size_t{1} << 20;

inline constexpr std::string_view kDaeEol = "\r\n";

// Appends `text` as one line indented by `indent` spaces.
void AppendLine(std::string& out, int indent, std::string_view text);

// A <source> of `count` 3D vectors (X Y Z) with the id `id` is written in
// two parts around its values, which the caller appends in between: the
// head opens the source and its <float_array> ("ID-array"), the tail closes
// the array and adds its accessor. `spaced_params` ends each <param> with
// " />", as the default document's positions have it; else "/>".
void AppendSourceHead(std::string& out, std::string_view id, uint64_t count);
void AppendSourceTail(std::string& out, std::string_view id, uint64_t count, bool spaced_params);

// An <effect> whose tag carries `attributes` (id="..." and the like): a
// lambert with the diffuse colour `rgb`, each component as
// ColourComponentText, alpha 1. double_sided (for the faces a conversion
// added, which have no inside to cull) adds to the technique the <extra>
// that COLLADA readers take for "draw both sides": a GOOGLEEARTH technique
// with <double_sided>1</double_sided> (three.js, pycollada, assimp).
void AppendEffect(std::string& out, std::string_view attributes, Rgb rgb,
                  bool double_sided = false);

}  // namespace vilk
