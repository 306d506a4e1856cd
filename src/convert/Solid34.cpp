#include "convert/Converters.h"

namespace vilk {

void Make3DSolid3(T3DEntData&, int32_t, int32_t, double, double, double, double, double, double,
                  double, double, int32_t, int32_t, int32_t, int32_t, const CodeList&,
                  const CodeList&, const CodeList&, const TElevation&) {}
void Make3DSolid4(T3DEntData&, int32_t, int32_t, double, double, double, double, double, double,
                  double, double, double, double, int32_t, int32_t, int32_t, int32_t, int32_t,
                  const CodeList&, const CodeList&, const CodeList&, const CodeList&,
                  const TElevation&) {}

}  // namespace vilk
