// Degenerate cases, reductions and normalisations shared by the writer
// operations and the adders.
#include "exchange/WriterRules.h"

#include <algorithm>

#include "exchange/LineFields.h"
#include "util/MyFunc.h"

namespace vilk::writer {

// The direction counts as missing only when both components are near zero, so a horizontal (5, 0)
// passes.
bool TextDegenerate(double x2, double y2, TextView m) {
  return (IsZero(x2) && IsZero(y2)) || IsBlank(m);
}

Text DimText(double lx1, double ly1, double lx2, double ly2, TextView m) {
  if (!IsBlank(m)) return Text(m);
  return RealToText(RoundDecimal(10, 2, Distance2D(lx1, ly1, lx2, ly2)));
}

Text LineText(TextView s) {
  Text out;
  AppendLineText(out, s);
  return out;
}

namespace {

bool HasNoControl(TextView s) {
  return std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u' '; });
}

// Returns a view into jg.CurFont or the caller's own text, so it must not outlive either.
TextView GivenFont(const TJGdata& jg, TextView fnt) {
  return fnt.empty() || fnt == u"<>" ? TextView(jg.CurFont) : fnt;
}

}  // namespace

void AppendLineText(Text& out, TextView s) {
  // Most texts hold no control character: those go in whole.
  if (HasNoControl(s)) {
    out += s;
    return;
  }
  for (const char16_t c : s) {
    if (c >= u' ') out += c;
  }
}

Text FontName(const TJGdata& jg, TextView fnt) {
  // Control characters go first, because dropping one can join the pieces of a new "file=".
  Text name = LineText(GivenFont(jg, fnt));
  // The space goes in at at + 4, between "file" and "="; at + 6 is then just past the "=", so the
  // search never meets the same place again.
  for (size_t at = name.find(u"file="); at != Text::npos; at = name.find(u"file=", at + 6)) {
    name.insert(at + 4, 1, u' ');
  }
  return name;
}

bool SameFontName(const TJGdata& jg, TextView fnt, TextView name) {
  const TextView given = GivenFont(jg, fnt);
  if (HasNoControl(given) && given.find(u"file=") == TextView::npos) return given == name;
  return FontName(jg, fnt) == name;
}

Text CommentLine(TextView s) {
  const Text text = LineText(s);
  TLineFields fields;
  // Split with its prefix, which joins the first word: "1 2 3 4" gives the four fields h#1, 2, 3
  // and 4, so it is quoted.
  fields.Split(u"h#" + text);
  const int32_t n = fields.Count();
  const bool data = n == 4 || (n == 1 && FindText(u"file=", fields[0]) >= 0);
  return (data ? u"h# \"" : u"h#") + text;
}

bool CircSolidCodeOk(int32_t cod) { return cod == 0 || cod == 5 || cod == 100 || cod == -1; }

bool EllSolidCodeOk(int32_t cod) { return cod == 0 || cod == 100; }

bool RingOk(double r, double h, double ri) {
  return r > kZero && ri > kZero && ri < r - kZero && !IsZero(h);
}

Corners ReduceSolid4(const double x[4], const double y[4]) {
  const auto same = [x, y](int a, int b) {
    return Coincide(x[a - 1], y[a - 1], x[b - 1], y[b - 1]);
  };
  // The first match wins. Neighbouring corners that coincide lose one of the two, while coinciding
  // diagonal corners leave nothing. If corners 1, 2 and 3 all coincide, this line still answers 1,
  // 3, 4, which Solid3Degenerate then rejects.
  if (same(2, 1)) return Corners{3, {1, 3, 4, 0}};
  if (same(3, 1)) return Corners{};
  if (same(4, 1)) return Corners{3, {1, 2, 3, 0}};
  if (same(3, 2)) return Corners{3, {1, 2, 4, 0}};
  if (same(4, 2)) return Corners{};
  if (same(4, 3)) return Corners{3, {1, 2, 3, 0}};
  return Corners{4, {1, 2, 3, 4}};
}

bool Solid3Degenerate(double x1, double y1, double x2, double y2, double x3, double y3) {
  return Coincide(x1, y1, x2, y2) || Coincide(x1, y1, x3, y3) || Coincide(x2, y2, x3, y3);
}

TextKindValue ResolveTextKind(const TJGdata& jg, int32_t mjs, double mw, double mh, double md,
                              int32_t col, int32_t mode) {
  TextKindValue v{mjs, mw, mh, md, ColourNumber(jg, col, mode)};
  // A given 0 is in range and keeps the caller's size and colour; -1 with CurMjs 3 gives kind 3,
  // also with the caller's values.
  if (mjs < 0 || mjs > 10) {
    v.mjs = jg.CurMjs;
    if (v.mjs == 0) {
      v.mw = jg.CurMjsW;
      v.mh = jg.CurMjsH;
      v.md = jg.CurMjsD;
      // Replaces the colour already resolved above; mode is not applied to CurMjsC.
      v.col = jg.CurMjsC;
    }
  }
  return v;
}

}  // namespace vilk::writer
