#include "convert/Converters.h"

namespace vilk {

void Make3DMember(T3DEntData&, int32_t, int32_t, double, double, double, double, double, double,
                  int32_t, int32_t, int32_t, const CodeList&, const CodeList&) {}

}  // namespace vilk
