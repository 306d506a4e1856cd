#pragma once
// What the converter tells a user beyond the design's own messages: a hint
// when the heights look like millimetres read as metres, and one when the
// .glb's floats lose millimetres.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "export/ModelBounds.h"
#include "model/T3DEntData.h"

namespace vilk::cli {

// What the command line reads off the whole model, in one walk: its box
// (ModelBounds) and, when asked, the colours of its default COLLADA
// document (DaeColourCount), for the summary line of the outputs that do
// not count them on the way.
struct ModelFacts {
  Bounds box;
  size_t colours = 0;
};
ModelFacts MeasureModel(const T3DEntData& model, bool colours);

// A one-line hint (without line break) when a model (its box) converted with
// heights in metres stands taller than kMillimetreHintHeight
// (export/ModelBounds.h), which on a building means the codes were written
// in millimetres; nullopt otherwise.
std::optional<std::string> MillimetreHint(const Bounds& box, double scl, bool metres);

// A one-line warning (without line break) when the .glb of the model rounds
// positions by half a millimetre or more (32-bit floats relative to the
// model's centre; a model wider than about 33 km, or one stray entity far
// away), naming the precision lost; nullopt otherwise, also when a
// coordinate is too large for a float at all (the save says so).
// `box` is the model's (ModelBounds).
std::optional<std::string> GlbPrecisionWarning(const Bounds& box, double scl);

}  // namespace vilk::cli
