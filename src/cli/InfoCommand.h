#pragma once
// vilk25d-convert --info INPUT: what the reader took from an exchange file,
// nothing converted.
#include <string>

#include "exchange/JwwGaibu.h"

namespace vilk::cli {

// One item a line:
//   scale S      the scale of layer group CurLGrp, shortest exact decimal
//   EntLine N    ... the fifteen lists in kind-code order, EntLine to EntSldG
//   EntN N
std::string InfoText(const TJGdata& jg);

}  // namespace vilk::cli
