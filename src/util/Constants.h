#pragma once
// Numbers that carry meaning in a drawing, and the angle constants, each
// named once. Every module reads them from here; nothing here depends on
// anything else.
#include <cstdint>

namespace vilk {

// ---- attribute codes of the exchange data set ----

// Line type of an auxiliary line: a construction aid of the host, never
// turned into a model item; on a layer it may carry the elevation set-up.
inline constexpr int32_t kAuxLineType = 9;
// Colour of the auxiliary line and point that place an elevation drawing in
// the plan (the placement line and its start).
inline constexpr int32_t kPlacementColour = 5;
// Colour of the auxiliary line and point that give an elevation drawing its
// origin and its slope line.
inline constexpr int32_t kOriginColour = 6;
// Colour number of a solid that carries its own colour (its Color field)
// instead of an entry of the colour table.
inline constexpr int32_t kOwnColour = 10;

// ---- angles ----

inline constexpr double kPi = 3.14159265358979323846;
// A full turn in radians, exactly 2 * kPi as a double.
inline constexpr double kFullTurn = 6.283185307179586;
static_assert(kFullTurn == 2 * kPi);
// Degrees to radians as one factor: angle * kDegToRad. (Where a formula
// reads angle * pi / 180 it is computed in that order, which may round
// differently.)
inline constexpr double kDegToRad = kPi / 180.0;
// The decimal constant AngleOf adds for a full turn (not the exact 2π).
inline constexpr double kTwoPiDecimal = 6.28318530717958;

}  // namespace vilk
