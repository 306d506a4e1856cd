#pragma once
// Where a conversion's items came from, for --report and for the message of
// a drawing over the item budget.
#include <string>

#include "convert/ItemTally.h"
#include "exchange/JwwGaibu.h"

namespace vilk::cli {

// Two lines, each left out when it names nothing:
//   most items by layer: G-L (N), ...
//   most items by code text: "text" on G-L (N), ...
// the three layers and the three code texts with the most items, layers as
// the layered outputs name them, N with its digits grouped (10,000,000).
// Lines end with "\n".
std::string MostItemsReport(const TItemTally& tally, const TJGdata& jg);

}  // namespace vilk::cli
