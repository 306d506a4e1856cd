#pragma once
// Stateless text, number and geometry helpers shared by every module.
// Positions are 0-based and count UTF-16 code units; -1 means "not found".
// A text that is not a number reads as 0, never as an error; decimal numbers
// in data always use "." whatever the locale.
#include <cstdint>

#include "util/Constants.h"
#include "util/Points.h"
#include "util/Text.h"

namespace vilk {

// ---- text <-> number ----
// Leading spaces, optional sign, then decimal digits (must fit int32) or hex
// after "$", "x", "X", "0x", "0X" (at most 8 digits, kept as a bit pattern).
// Anything else, trailing spaces included, reads as 0.
int32_t TextToInt(TextView s);
// The same for text of ASCII bytes, one unit a byte.
int32_t TextToInt(std::string_view ascii);
Text IntToText(int32_t n);
// n's decimal digits grouped by threes with ",": "10,000,000", "-1,234".
std::string GroupedDigits(int64_t n);
// Leading spaces, optional sign, digits with an optional "." (".5" and "5."
// are valid), optional exponent; nothing may follow. Correctly rounded to
// double. Not a number, or a value beyond the range of double (e.g. "1e400"),
// reads as 0, so no non-finite value ever enters the data.
double TextToReal(TextView s);
double TextToReal(std::string_view ascii);
// 15 significant digits, "." as separator, no trailing zeros and no
// separator for whole values. Scientific form "1.5E20" / "-2.5E-7" (mantissa,
// "E", exponent without "+" or leading zeros) when the 15-digit value is
// 1e15 or more, or below 1e-5, in magnitude. Zero (either sign) and
// non-finite values give "0".
Text RealToText(double x);
// RealToText's text appended to `out`, with no text of its own in between.
void AppendRealText(Text& out, double x);
// The same by the general conversion alone, without the shortcut for whole
// values and short decimals; gives the same text (tests compare the two).
void AppendRealTextGeneral(Text& out, double x);
// "%.nf" with "." as separator, halves rounded to even on the exact binary
// value as printf does. n is clamped to 0..kMaxFixedDecimals; a non-finite x
// is formatted as 0.
inline constexpr int32_t kMaxFixedDecimals = 40;
Text FormatFixed(int32_t n, double x);
// Cuts (mode 0), rounds up from 0.1 of the last unit (mode 1) or rounds
// halves away from zero (other modes) to `digits` decimals (1..14; any other
// value means 0), computed in extended precision. A non-finite x gives 0.
double RoundDecimal(int32_t digits, int32_t mode, double x);
// Upper-casing folds ASCII and full-width Latin letters only.
bool TextIsTrue(TextView s);
Text BoolToText(bool b);
int32_t MakeRGB(int32_t r, int32_t g, int32_t b);

// ---- cutting and searching ----
int32_t TextLength(TextView s);
Text CharAt(TextView s, int32_t i);
int32_t FindText(TextView sub, TextView s);  // note: needle first
Text TextFrom(TextView s, int32_t start);
Text TextMid(TextView s, int32_t start, int32_t count);
// Lower-cases ASCII and full-width Latin letters; everything else unchanged.
Text LowerText(TextView s);
Text StripSpaces(TextView s);
// The height of a "#lv" directive at the start of a lower-cased layer or
// group name: the number after it, up to the first "," (TextToReal, so 0
// when it is none); false when the name does not start with "#lv".
bool LevelDirective(TextView lowered, double& level);
// StripSpaces(s) is empty: s holds nothing but spaces and control characters.
bool IsBlank(TextView s);
// Leading and trailing blanks and control characters (<= U+0020) removed.
Text Trim(TextView s);

// ---- character classes ----
bool IsHalfWidthChar(TextView s);
int32_t SurrogateKind(TextView s, int32_t i);
int32_t SurrogateKindOfFirst(TextView s);

// ---- files and keyboard ----
bool FileExistsText(TextView name);
bool DeleteFileSafe(TextView name);
// FileExistsText: an existing non-directory (links followed). DeleteFileSafe:
// deletes a file (never a folder); false on any failure, never throws.
// EscapePressed: whether Esc is held down now, as the key-state function
// reads it: platform::EscapeKeyDown (the asynchronous key state on Windows,
// always false on POSIX), unless SetEscapeKeyState has put another in its
// place (tests, to press Esc on any platform; nullptr restores the
// platform's).
bool EscapePressed();
using KeyStateFunction = bool (*)();
void SetEscapeKeyState(KeyStateFunction keyDown);

// ---- geometry (radians unless the name ends in Deg) ----
void SwapReal(double& a, double& b);
double RotateX(double x, double y, double cx, double cy, double ang);
double RotateY(double x, double y, double cx, double cy, double ang);
void RotatePoint(double& rx, double& ry, double x, double y, double cx, double cy, double ang);
void RotatePointDeg(double& rx, double& ry, double x, double y, double cx, double cy, double ang);
void RotateAxis3D(double& rx, double& ry, double& rz, double x, double y, double z, double cx,
                  double cy, double cz, double ang, int32_t axis);
// A turn's cosine and sine, made once where many points turn alike; the
// turn below gives exactly what RotateAxis3D by the angle gives.
struct Turn {
  double c = 1, s = 0;
};
Turn TurnOf(double ang);
void RotateAxis3D(double& rx, double& ry, double& rz, double x, double y, double z, double cx,
                  double cy, double cz, Turn turn, int32_t axis);
double AngleOf(double dx, double dy);
// [0, 360); values within 1e-10 of 0 or 360 give 0; non-finite gives 0.
double NormalizeDeg(double a);
double Distance2D(double x1, double y1, double x2, double y2);
void EllipsePoint(double& px, double& py, double cx, double cy, double r, double he, double ka,
                  double ang);
void EllipsePointDeg(double& px, double& py, double cx, double cy, double r, double he, double ka,
                     double ang);
void EllipseTangentPoint(double& px, double& py, double cx, double cy, double r, double he,
                         double ka, double sa, double da);
bool SameReal(double a, double b);
bool SameRealTol(int32_t level, double a, double b);
bool SamePointTol(int32_t level, double x1, double y1, double x2, double y2);
int32_t IntersectLines(double& px, double& py, double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4);
void FaceNormal(T3DPoint& n, const T3DPoint& p0, const T3DPoint& p1, const T3DPoint& p2);
void SplitRGB(int32_t colour, int32_t& r, int32_t& g, int32_t& b);

}  // namespace vilk
