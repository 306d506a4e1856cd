#pragma once
// The whole exchange data set as text, for comparing two data sets: the
// header values, the layer tables, the host's current values, the indicated
// points, the reader's attribute state and modes, every entity list in its
// own order with every field, EntNo, and the writer's output buffers. Reals
// are printed by their exact value (hexadecimal, locale-free), so two data
// sets dump alike exactly when they hold the same values.
#include <string>

#include "exchange/JwwGaibu.h"

namespace vilk {

std::string DumpDataSet(const TJGdata& jg);

}  // namespace vilk
