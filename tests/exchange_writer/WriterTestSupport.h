#pragma once
// Helpers of the writer suite: output lines as UTF-8, feeding lines to a
// data set, and a printable view of the entities for comparisons.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/Writer.h"

namespace vilk::test {

// t_Mem as UTF-8 texts.
std::vector<std::string> Out(const ExchangeWriter& jg);

// Lines written in UTF-8, applied as the file reader would.
void Feed(ExchangeWriter& jg, std::initializer_list<std::string_view> lines);

// A fresh data set that has read the output lines of `jg` (no file). The
// host reads with its own text-kind table, so `jg`'s is copied first.
void ReadBack(const ExchangeWriter& jg, ExchangeWriter& back);

// One line per entity, in EntNo order, blocks left out. Reals are printed
// by RealToText, so two values print alike exactly when they survive the
// writer's 15-digit form alike. Carried view (full = false): what an
// exchange file carries for each kind, i.e. layer group, layer and
// attribute bits plus
//   lines, circles, arcs: colour, line type, width
//   points, marks: point colour, width
//   texts: text colour, kind, base point, size, font, text
//   dimensions: own colour, line type, width; the line's bits and points;
//           the text
//   solids: colour, the own colour when the colour is 10; width for
//           two-point and "se" solids
// Line CrvNo is renumbered 1, 2, ... by first appearance. full = true adds
// every attribute of every record (IPNo, Ltp, Wid, the dimension's line and
// text attributes).
std::vector<std::string> EntityViews(const ExchangeWriter& jg, bool full);

}  // namespace vilk::test
