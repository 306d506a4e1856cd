#pragma once
// A short, human-readable account of what was read from an exchange file.
#include <string>

#include "exchange/JwwGaibu.h"

namespace vilk {

// UTF-8, one item a line, each ended by "\n":
//   "scale 1/100"                      the scale of layer group CurLGrp
//   "encoding CP932" or "encoding UTF-8"  (MojiCode)
//   "entities N"                       EntN
//   "  EntLine 12"                      every kind with entities, kind order
//   "layer group 1 \"#lv2700,2階\""     every named layer group
//   "layer 1/2 (key 18) \"壁\""         every named layer: hex group/layer
// Scales of 1 or more are shown as "1/S", smaller positive ones as "S'/1"
// with S' the inverse; numbers in their shortest exact decimal form.
std::string SummarizeDataSet(const TJGdata& jg);

// The name of the list of kind code yn ("EntLine" ... "EntSldG"), or "" for
// a code outside 1..15.
const char* EntListName(int32_t yn);

// The count field of the list of kind code yn (EntLineN ... EntSldGN), or 0
// for a code outside 1..15.
int32_t EntListCount(const TJGdata& jg, int32_t yn);

}  // namespace vilk
