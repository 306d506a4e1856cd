#pragma once
// What a .glb must be, whatever the drawing: the checks of the fuzz targets
// and the regression suite on the glTF binary output. Like the checks of
// Properties.h, each returns an empty string when the file passed, otherwise
// one line saying what went wrong.
#include <string>
#include <string_view>

#include "support/OutputItems.h"

namespace vilk::fuzz {

// The container: the 12-byte header (magic, version 2, the file's length),
// a JSON chunk first and at most one BIN chunk after it, each length a
// multiple of 4 and inside the file. The glTF inside: tinygltf loads it;
// every accessor lies inside its buffer view and every view inside the
// buffer; every index is below its primitive's vertex count; every position
// is finite. Fills `items` when it passes: the items of the TRIANGLES and
// LINES primitives, the layer_name extras of the root node's children.
std::string CheckGlb(std::string_view glb, OutputItems& items);

}  // namespace vilk::fuzz
