#pragma once
// Rules the writer operations (S_) and the adders (A_) share, so that an
// adder skips, reduces and normalises exactly what its writer does.
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "exchange/JwwGaibu.h"
#include "util/Text.h"

namespace vilk::writer {

inline constexpr double kZero = 1e-10;

// |v| <= 1e-10.
inline bool IsZero(double v) { return std::fabs(v) <= kZero; }

// Both coordinate differences below 1e-10.
inline bool Coincide(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kZero && std::fabs(y1 - y2) < kZero;
}

// A non-finite number would be written as "0" and change the shape, so
// such geometry is treated as degenerate.
inline bool AllFinite(std::initializer_list<double> values) {
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

inline int32_t InRangeOr(int32_t v, int32_t lo, int32_t hi, int32_t fallback) {
  return v >= lo && v <= hi ? v : fallback;
}

// Attribute bits as written by "z1".."z5": bit 8 only without bit 16.
inline int32_t AttrBits(int32_t att) {
  const int32_t bits = att & (1 | 2 | 4 | 16);
  return (att & 8) != 0 && (att & 16) == 0 ? bits | 8 : bits;
}

inline int32_t PackRGB(int32_t r, int32_t g, int32_t b) {
  return InRangeOr(r, 0, 255, 0) + InRangeOr(g, 0, 255, 0) * 256 + InRangeOr(b, 0, 255, 0) * 65536;
}

inline int32_t SolidColour(int32_t col) { return InRangeOr(col, 0, 16777215, 0); }

inline int32_t Width(int32_t wid, int32_t curWid) {
  return InRangeOr(wid == -1 ? curWid : wid, 0, 30000, 0);
}

// Marker shape codes outside -7..11 become -3; a zero size factor 1.
inline int32_t MarkCode(int32_t cod) { return InRangeOr(cod, -7, 11, -3); }
inline double MarkSize(double bai) { return IsZero(bai) ? 1.0 : bai; }

// A text as the writer puts it on a line: without control characters (below
// U+0020). A CR or LF would end the line and start another, which the reader
// would take as a line of its own; the others the reader drops anyway.
Text LineText(TextView s);
// LineText(s) appended to `out`.
void AppendLineText(Text& out, TextView s);

// A font name as S_Font writes it and A_Font stores it: an empty name or
// "<>" means CurFont; then LineText, and "file=" becomes "file =", since the
// reader takes any one-field line holding "file=" as the drawing's file name
// (and the font line is one field).
Text FontName(const TJGdata& jg, TextView fnt);
// FontName(jg, fnt) == name, without a new text when fnt needs no change.
bool SameFontName(const TJGdata& jg, TextView fnt, TextView name);

// The comment line S_Comment writes: "h#" and the text (LineText). Where the
// reader would take that as data (four fields: a straight line; one field
// holding "file=": the file name), "h# " and a double quote go before the
// text instead, which makes the line two fields that no rule takes.
Text CommentLine(TextView s);

// A text direction of (0, 0) or a text that is blank after StripSpaces.
bool TextDegenerate(double x2, double y2, TextView m);

// The dimension text: m, or when blank the line's length rounded to a
// multiple of 1e-10.
Text DimText(double lx1, double ly1, double lx2, double ly2, TextView m);

bool CircSolidCodeOk(int32_t cod);  // "sc": 0, 5, 100, -1
bool EllSolidCodeOk(int32_t cod);   // "se": 0, 100
// Ring solids: r > 1e-10, ri > 1e-10, ri < r - 1e-10 and h not zero.
bool RingOk(double r, double h, double ri);

// The four-corner reduction: which corners (1-based, in argument order) a
// solid keeps. count 0: nothing; 3: a three-corner solid of idx[0..2]
// (still subject to its own coincidence check); 4: all four.
struct Corners {
  int32_t count = 0;
  int32_t idx[4] = {0, 0, 0, 0};
};
Corners ReduceSolid4(const double x[4], const double y[4]);

// Any two of three corners coincide.
bool Solid3Degenerate(double x1, double y1, double x2, double y2, double x3, double y3);

// Resolved text kind with its free size and colour (S_Mjs, A_Mjs).
struct TextKindValue {
  int32_t mjs = 0;
  double mw = 0, mh = 0, md = 0;
  int32_t col = 0;
};
// A kind outside 0..10 means CurMjs, and when that is 0 the host's free
// size and colour (CurMjsW/H/D/C) replace the given ones; mode 1 turns col
// into a colour number.
TextKindValue ResolveTextKind(const TJGdata& jg, int32_t mjs, double mw, double mh, double md,
                              int32_t col, int32_t mode);

// mode 1: a colour / line-type choice number turned into its number.
inline int32_t ColourNumber(const TJGdata& jg, int32_t col, int32_t mode) {
  return mode == 1 ? jg.GetColorItems(col) : col;
}
inline int32_t LtypeNumber(const TJGdata& jg, int32_t ltp, int32_t mode) {
  return mode == 1 ? jg.GetLtypeItems(ltp) : ltp;
}

}  // namespace vilk::writer
