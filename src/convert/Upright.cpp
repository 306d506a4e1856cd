#include "convert/Converters.h"

namespace vilk {

void Make3DSphere(T3DEntData&, int32_t, int32_t, double, double, double, double, double, double,
                  double, int32_t, int32_t, const CodeList&) {}
void Make3DUprightArc(T3DEntData&, int32_t, int32_t, double, double, double, double, double,
                      double, double, double, double, int32_t, int32_t, const CodeList&) {}

}  // namespace vilk
