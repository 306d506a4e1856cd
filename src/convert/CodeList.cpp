#include "convert/CodeList.h"

#include "util/MyFunc.h"

namespace vilk {

double CodeReal(const CodeList& codes, int32_t count, int32_t k) {
  if (k < 0 || k >= count || k >= kCodeListSize) return 0.0;
  return TextToReal(codes[k]);
}

bool CodeLastIs(const CodeList& codes, int32_t count, TextView letter) {
  if (count <= 0 || count > kCodeListSize) return false;
  return codes[count - 1] == letter;
}

}  // namespace vilk
