#pragma once
// The properties every .ifc and .obj must have, for the fuzz targets and
// the regression suite.
#include <string>
#include <string_view>

#include "support/OutputItems.h"

namespace vilk::fuzz {

// An IFC file's STEP text: framed as ISO 10303-21, one entity a line, each
// "#n" defined once and every reference to a defined one, strings closed and
// plain ASCII. `got` receives its triangles (face sets' triangles, a
// polygon of n corners n - 2) and line segments. Empty when sound, else why.
std::string CheckIfc(std::string_view ifc, OutputItems& got);

// An OBJ file: every "f" of 3 or 4 and every "l" of 2 indices within the
// "v" lines written. `got` receives its triangles (n - 2 a face) and lines.
std::string CheckObj(std::string_view obj, OutputItems& got);

}  // namespace vilk::fuzz
