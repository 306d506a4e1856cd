#pragma once
// Number texts of the COLLADA document. Locale-independent ("." always), no
// iostreams: every routine appends to a caller's buffer.
#include <cstdint>
#include <cstddef>
#include <string>

#include "util/Text.h"

namespace vilk {

// The most decimals a document's coordinates take.
inline constexpr int32_t kMaxDecimals = 12;

// Decimals of the document from the text typed for them: TextToInt of the
// text (0 for empty or invalid text), clamped to 0..kMaxDecimals.
int32_t DecimalsFromText(TextView text);

// Appends x * q, the product held in extended precision, fixed-point with n
// decimals (0..12): first taken to 18 significant digits, then rounded at
// the n-th decimal with halves away from zero; a value that rounds to zero
// has no sign; no decimal point when n is 0.
// Returns false and appends nothing when the product is not finite, or not
// within a double's range (a reader's double would be infinite).
// The product's digits come from integers where they are provably those of
// the extended product, and from AppendScaledExtended elsewhere.
bool AppendScaled(std::string& out, double x, double q, int32_t n);

// AppendScaled's text written at `p` (room for kMaxDecimalText bytes);
// returns its end, or nullptr (nothing written) where AppendScaled fails.
char* WriteScaled(char* p, double x, double q, int32_t n);

// AppendScaled with every step from the extended product itself: the
// reference the fast path agrees with byte for byte.
bool AppendScaledExtended(std::string& out, double x, double q, int32_t n);

// AppendScaled without the trailing zeros of the decimals, and without the
// point when none remain ("2.4", "0", "-12"): the same value in fewer
// characters, for documents whose readers pay for every byte.
// WriteScaledShort writes it at `p` as WriteScaled does.
bool AppendScaledShort(std::string& out, double x, double q, int32_t n);
char* WriteScaledShort(char* p, double x, double q, int32_t n);

// The text of a colour component c (0..255) in an effect's colour: c / 255
// cut to three decimals (RoundDecimal, mode 0), then the shortest text of
// that value with at most 15 significant digits ("0", "1", "0.501").
std::string ColourComponentText(uint32_t c);

// Appends v rounded to `decimals` (0..12) decimals, without trailing
// zeros ("2.4", "-12", "0"; a value that rounds to zero has no sign); with
// `keep_point` the point stays after the last digit ("2.", "0."), as STEP's
// reals need. Plain double rounding (std::to_chars): for the outputs whose
// numbers the design does not fix. False, nothing appended, when v is not
// finite.
bool AppendDecimal(std::string& out, double v, int32_t decimals, bool keep_point = false);

// The longest text AppendDecimal or AppendScaled writes: 309 digits, a
// sign, the point and 12 decimals, with room to spare.
inline constexpr size_t kMaxDecimalText = 340;

// AppendDecimal's text written at `p` (room for kMaxDecimalText bytes);
// returns its end, or nullptr (nothing written) when v is not finite.
char* WriteDecimal(char* p, double v, int32_t decimals, bool keep_point = false);

// Appends the decimal digits of v.
void AppendUnsigned(std::string& out, uint64_t v);

// Appends the `digits` lowest hex digits of v (upper case), the most
// significant first.
void AppendHex(std::string& out, uint64_t v, int digits);

}  // namespace vilk
