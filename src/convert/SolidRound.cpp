#include "convert/Converters.h"

namespace vilk {

void Make3DSolidC(T3DEntData&, int32_t, int32_t, double, double, double, double, double, double,
                  double, double, double, double, int32_t, int32_t, const CodeList&,
                  const TElevation&) {}
void Make3DSolidE(T3DEntData&, int32_t, int32_t, double, double, double, double, double, double,
                  double, double, double, double, int32_t, int32_t, const CodeList&,
                  const TElevation&) {}
void Make3DSolidOG(T3DEntData&, int32_t, int32_t, double, double, double, double, double, double,
                   double, double, double, double, int32_t, int32_t, int32_t, const CodeList&,
                   const TElevation&) {}

}  // namespace vilk
