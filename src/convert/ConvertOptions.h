#pragma once
// The switches of one conversion. The driver hands them to every converter
// inside the layer record it already passes (LayerSetup::options), so a new
// switch is a field here and a use in the converters that heed it: no
// converter signature or driver call changes.

namespace vilk {

struct ConvertOptions {
  bool metres = true;     // code numbers are metres; false: millimetres
  bool surfaces = false;  // add the faces the drawing's outlines enclose (convert/Surfaces.h)
};

}  // namespace vilk
