#pragma once
// Which entities of a drawing are construction aids rather than geometry.
#include <cstdint>

#include "exchange/JwwGaibu.h"
#include "util/Constants.h"

namespace vilk {

// An auxiliary line, circle or arc is a construction aid: it becomes no
// model item, widens no extent and is no corner of a layer's drawing (the
// colour-5 and colour-6 auxiliary lines set the layer's elevation up
// instead). Solids count whatever their line type. kind is the entity's
// kind code (kEnt...), att its attributes.
inline bool IsConstructionAid(int32_t kind, const TJwwEntAttr& att) {
  return (kind == kEntLine || kind == kEntCirc || kind == kEntArc) && att.Ltp == kAuxLineType;
}

}  // namespace vilk
