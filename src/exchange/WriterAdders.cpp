// Adders: set the attribute state, or add entities to the lists as if they
// had been read from the writer's own lines (same degenerate cases, same
// reductions and normalisations).
#include "exchange/Writer.h"
#include "exchange/WriterRules.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

using writer::AllFinite;
using writer::Coincide;
using writer::IsZero;

// The reader keeps layer groups and layers in 0..15 and the layer tables
// are indexed by them, so the adders keep that invariant too.
int32_t LayerDigit(int32_t v) { return writer::InRangeOr(v, 0, 15, 0); }

// Base point, kind, size, colour and font as the reader gives a text.
void FillText(const TJGdata& jg, TJwwEntText& t, int32_t no, double x1, double y1, double x2,
              double y2, TextView m) {
  t.no = no;
  // The character base point and the kind number come from the current state whatever the kind is;
  // the branch below decides just where the size and colour come from.
  t.cc = jg.w_Mbs;
  t.cn = jg.w_Mjs;
  // Kinds 1 to 10 read their size and colour from the Mojisyu table, indexed by the kind number
  // itself, so kind 3 uses entry 3 with no offset. The range test also protects that index. Any
  // other kind, 0 included, uses the free size and colour held in w_MjsW, w_MjsH, w_MjsD and
  // w_MjsC.
  if (jg.w_Mjs >= 1 && jg.w_Mjs <= 10) {
    const TMojisyu& k = jg.Mojisyu[static_cast<size_t>(jg.w_Mjs)];
    t.mw = k.w;
    t.mh = k.h;
    t.md = k.d;
    t.att.Col = k.c;
  } else {
    t.mw = jg.w_MjsW;
    t.mh = jg.w_MjsH;
    t.md = jg.w_MjsD;
    t.att.Col = jg.w_MjsC;
  }
  t.x1 = x1;
  t.y1 = y1;
  t.x2 = x2;
  t.y2 = y2;
  t.fo = jg.w_Font;
  // The string goes through LineText rather than being copied as given, so the stored text can be
  // compared with what a written text line would yield.
  t.st = writer::LineText(m);
}

// The attribute form: runs the plain adder and, when it added an entity
// (EntN grew), gives that entity the seven attributes of `at`.
template <class Add>
void AddWithAttr(ExchangeWriter& jg, const TJwwEntAttr& at, Add add) {
  // The count must be taken before add() runs, because the plain adders report nothing when they
  // refuse their input. A changed EntN is the sign that an entity was added.
  const int32_t entN = jg.EntN;
  add();
  // Without this return, a refused entity would cause `at` to be copied onto the entity added
  // before it.
  if (jg.EntN == entN || jg.EntNo.empty()) return;
  // The last EntNo entry says which list received the entity and where it sits there. This works
  // even when the adder chose another list than its name suggests, as A_Solid4 does for a reduced
  // shape. EntAttr returns a pointer to const, hence the cast; a null result leaves the entity
  // with the attributes it already has.
  const TJwwEntNo& k = jg.EntNo.back();
  if (const TJwwEntAttr* a = jg.EntAttr(k.yn, k.no)) {
    TJGdata::CopyEntAttr(*const_cast<TJwwEntAttr*>(a), at);
  }
}

}  // namespace

// ---- attribute adders ----

void ExchangeWriter::A_LGrp(int32_t lgrp) { w_LGrp = LayerDigit(lgrp); }

// A value outside 0..15 falls back to 0 and not to the nearest bound, so 16 selects layer 0, not
// 15.
void ExchangeWriter::A_Lay(int32_t lay) { w_Lay = LayerDigit(lay); }

// Updates the same w_Col that S_Col compares against but sends no line and leaves w_FlgCol alone.
// A following S_Col with the same resolved number therefore writes nothing unless that flag is
// still set. aCol is derived from the resolved number, so it must be set second.
void ExchangeWriter::A_Col(int32_t col, int32_t mode) {
  w_Col = writer::ColourNumber(*this, col, mode);
  aCol = GetColorDisp(w_Col);
}

void ExchangeWriter::A_Ltp(int32_t ltp, int32_t mode) { w_Ltp = writer::LtypeNumber(*this, ltp, mode); }

// Width receives CurWid along with the request, so the result depends on both. Unlike S_Wid, this
// does not look at WidF, and the width is recorded even when width lines are off.
void ExchangeWriter::A_Wid(int32_t wid) { w_Wid = writer::Width(wid, CurWid); }

// Stores the whole resolved kind, sizes and colour included, for any kind number, whereas S_Mjs
// updates the sizes just for kind 0. For kinds 1 to 10 FillText still reads the table and not
// these fields.
void ExchangeWriter::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  const writer::TextKindValue v = writer::ResolveTextKind(*this, mjs, mw, mh, md, col, mode);
  w_Mjs = v.mjs;
  w_MjsW = v.mw;
  w_MjsH = v.mh;
  w_MjsD = v.md;
  w_MjsC = v.col;
  aCol = GetColorDisp(v.col);
}

void ExchangeWriter::A_Mbs(int32_t mbs) { w_Mbs = writer::InRangeOr(mbs, 0, 8, 0); }

void ExchangeWriter::A_Font(TextView fnt) {
  w_Font = writer::FontName(*this, fnt);
}

// The point colour is kept apart from the line colour, but aCol is shared with A_Col and A_Mjs, so
// it shows whichever of them ran last.
void ExchangeWriter::A_PCol(int32_t col, int32_t mode) {
  w_PtCol = writer::ColourNumber(*this, col, mode);
  aCol = GetColorDisp(w_PtCol);
}

// aSCol takes the colour value itself, without the GetColorDisp lookup used for numbered colours.
// w_Col stays as it is, while S_SCol also switches it to kOwnColour.
void ExchangeWriter::A_SCol(int32_t col) {
  w_SlCol = writer::SolidColour(col);
  aSCol = w_SlCol;
}

void ExchangeWriter::A_SColRGB(int32_t r, int32_t g, int32_t b) { A_SCol(writer::PackRGB(r, g, b)); }

void ExchangeWriter::A_Attr(int32_t att) { w_Attr = writer::AttrBits(att); }

// ---- entity adders ----

void ExchangeWriter::A_Line(double x1, double y1, double x2, double y2) {
  // Input is refused before AppendEnt, so neither the list nor EntN changes; AddWithAttr depends
  // on that. The finite test comes first so that the comparison of the end points never sees NaN
  // or infinity.
  if (!AllFinite({x1, y1, x2, y2}) || Coincide(x1, y1, x2, y2)) return;
  TJwwEntLine& e = AppendEnt(kEntLine, EntLine, EntLineN);
  e.CrvNo = 0;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
}

void ExchangeWriter::A_Ten(double x, double y) {
  if (!AllFinite({x, y})) return;
  TJwwEntPnt& e = AppendEnt(kEntPnt, EntPnt, EntPntN);
  // Points use their own colour state, so the record's colour is set here, after AppendEnt has
  // delivered the record. A_Mark does the same.
  e.att.Col = w_PtCol;
  e.px = x;
  e.py = y;
}

void ExchangeWriter::A_Mark(double x, double y, double bai, double ang, int32_t cod) {
  if (!AllFinite({x, y, bai, ang})) return;
  TJwwEntMark& e = AppendEnt(kEntMark, EntMark, EntMarkN);
  e.att.Col = w_PtCol;
  e.px = x;
  e.py = y;
  // Size and code pass through the same MarkSize and MarkCode helpers as in S_Mark, so a mark
  // added here matches one that was written as a line.
  e.bai = writer::MarkSize(bai);
  e.ang = ang;
  e.cod = writer::MarkCode(cod);
}

void ExchangeWriter::A_Circle(double x, double y, double r) {
  // The radius is compared without taking its absolute value, so negative radii are refused
  // together with zero and tiny ones.
  if (!AllFinite({x, y, r}) || r <= writer::kZero) return;
  TJwwEntCircle& e = AppendEnt(kEntCirc, EntCirc, EntCircN);
  e.cx = x;
  e.cy = y;
  e.cr = r;
}

void ExchangeWriter::A_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  if (!AllFinite({x, y, r, sa, ea, h, ka}) || r <= writer::kZero) return;
  TJwwEntArc& e = AppendEnt(kEntArc, EntArc, EntArcN);
  e.cx = x;
  e.cy = y;
  e.cr = r;
  e.sa = sa;
  e.ea = ea;
  // A zero h is stored as 1.0, giving a plain circular arc, instead of causing the arc to be
  // refused. S_Arc treats the same input differently and writes no line.
  e.he = IsZero(h) ? 1.0 : h;
  e.ka = ka;
}

void ExchangeWriter::A_Text(int32_t no, double x1, double y1, double x2, double y2, TextView m) {
  // x2 and y2 are a direction and not an end point, which is why the test gets them without the
  // base point x1, y1.
  if (!AllFinite({x1, y1, x2, y2}) || writer::TextDegenerate(x2, y2, m)) return;
  TJwwEntText& e = AppendEnt(kEntText, EntText, EntTextN);
  // A number outside 0..9 becomes 0, in step with TextKeyword, which falls back to its entry 0 for
  // such numbers.
  FillText(*this, e, writer::InRangeOr(no, 0, 9, 0), x1, y1, x2, y2, m);
}

void ExchangeWriter::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, TextView m) {
  if (!AllFinite({lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2})) return;
  // The two halves need different tests: the line fails when its ends coincide, the text when both
  // direction components are zero. A direction of 1, 0 passes, since one non-zero component is
  // enough.
  if (Coincide(lx1, ly1, lx2, ly2) || (IsZero(tx2) && IsZero(ty2))) return;
  TJwwEntDim& e = AppendEnt(kEntDim, EntDim, EntDimN);
  // A dimension holds a line and a text, each with its own attribute record, so SetEntAttr has to
  // be called once per part.
  SetEntAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1;
  e.lin.y1 = ly1;
  e.lin.x2 = lx2;
  e.lin.y2 = ly2;
  SetEntAttr(e.txt.att);
  // The fixed 2 corresponds to the "cs" keyword that DimLines writes, which is entry 2 of the
  // TextKeyword table. DimText is given the line's ends as well as m, so the text can depend on
  // the geometry.
  FillText(*this, e.txt, 2, tx1, ty1, tx2, ty2, writer::DimText(lx1, ly1, lx2, ly2, m));
}

void ExchangeWriter::A_Solid2(double x1, double y1, double x2, double y2) {
  if (!AllFinite({x1, y1, x2, y2}) || Coincide(x1, y1, x2, y2)) return;
  TJwwEntSld2& e = AppendEnt(kEntSld2, EntSld2, EntSld2N);
  // Solids keep their colour in Color, taken from w_SlCol, so A_SCol must be called before the
  // solids it is meant for.
  e.Color = w_SlCol;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
}

void ExchangeWriter::A_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (!AllFinite({x1, y1, x2, y2, x3, y3})) return;
  if (writer::Solid3Degenerate(x1, y1, x2, y2, x3, y3)) return;
  TJwwEntSld3& e = AppendEnt(kEntSld3, EntSld3, EntSld3N);
  e.Color = w_SlCol;
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.x3 = x3;
  e.y3 = y3;
}

void ExchangeWriter::A_Solid4(double x1, double y1, double x2, double y2, double x3, double y3,
                       double x4, double y4) {
  if (!AllFinite({x1, y1, x2, y2, x3, y3, x4, y4})) return;
  const double x[4] = {x1, x2, x3, x4};
  const double y[4] = {y1, y2, y3, y4};
  // ReduceSolid4 decides how many corners really count; three make a triangle, four a
  // quadrilateral, and any other count adds nothing.
  const writer::Corners c = writer::ReduceSolid4(x, y);
  if (c.count == 3) {
    // The corner numbers in idx start at 1, hence the subtraction. With idx 1, 2, 4 the triangle
    // uses x[0], x[1] and x[3].
    const auto X = [&](int32_t k) { return x[c.idx[k] - 1]; };
    const auto Y = [&](int32_t k) { return y[c.idx[k] - 1]; };
    // A_Solid3 runs its own degenerate test again, so the reduced triangle can still be refused.
    A_Solid3(X(0), Y(0), X(1), Y(1), X(2), Y(2));
    return;
  }
  if (c.count != 4) return;
  TJwwEntSld4& e = AppendEnt(kEntSld4, EntSld4, EntSld4N);
  e.Color = w_SlCol;
  // With four corners the arguments are stored in the caller's order; idx is not consulted.
  e.x1 = x1;
  e.y1 = y1;
  e.x2 = x2;
  e.y2 = y2;
  e.x3 = x3;
  e.y3 = y3;
  e.x4 = x4;
  e.y4 = y4;
}

namespace {

// Shared by A_SolidC and A_SolidD, whose records have the same type. The code is stored unchecked,
// so callers must validate it first, and each accepts its own set of codes.
void FillCircSolid(TJwwEntSldC& e, int32_t colour, double x, double y, double r, double h,
                   double ka, double sa, double da, int32_t cod) {
  e.Color = colour;
  e.cx = x;
  e.cy = y;
  e.cr = r;
  e.he = h;
  e.ka = ka;
  e.sa = sa;
  e.da = da;
  e.fl = cod;
}

// The counterpart for rings: the last value is the real number ri in place of an integer code.
void FillRingSolid(TJwwEntSldD& e, int32_t colour, double x, double y, double r, double h,
                   double ka, double sa, double da, double ri) {
  e.Color = colour;
  e.cx = x;
  e.cy = y;
  e.cr = r;
  e.he = h;
  e.ka = ka;
  e.sa = sa;
  e.da = da;
  e.ri = ri;
}

}  // namespace

// The argument order is h, ka, sa, da, whereas A_Arc takes the angles before h and ka. All are
// doubles, so the compiler cannot notice a swap.
void ExchangeWriter::A_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!AllFinite({x, y, r, h, ka, sa, da}) || r <= writer::kZero || IsZero(h)) return;
  if (!writer::CircSolidCodeOk(cod)) return;
  FillCircSolid(AppendEnt(kEntSldC, EntSldC, EntSldCN), w_SlCol, x, y, r, h, ka, sa, da, cod);
}

// The entity goes to the EntSldE list, not to one named after the method's D; S_SolidD likewise
// writes "se".
void ExchangeWriter::A_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  if (!AllFinite({x, y, r, h, ka, sa, da}) || r <= writer::kZero || IsZero(h)) return;
  if (!writer::EllSolidCodeOk(cod)) return;
  FillCircSolid(AppendEnt(kEntSldE, EntSldE, EntSldEN), w_SlCol, x, y, r, h, ka, sa, da, cod);
}

void ExchangeWriter::A_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  // RingOk judges r, h and ri together, so it takes the place of the separate radius and h tests
  // used by the other round solids.
  if (!AllFinite({x, y, r, h, ka, sa, da, ri}) || !writer::RingOk(r, h, ri)) return;
  FillRingSolid(AppendEnt(kEntSldO, EntSldO, EntSldON), w_SlCol, x, y, r, h, ka, sa, da, ri);
}

void ExchangeWriter::A_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  if (!AllFinite({x, y, r, h, ka, sa, da, ri}) || !writer::RingOk(r, h, ri)) return;
  FillRingSolid(AppendEnt(kEntSldG, EntSldG, EntSldGN), w_SlCol, x, y, r, h, ka, sa, da, ri);
}

// ---- the forms with an attribute record ----

void ExchangeWriter::A_Line(const TJwwEntAttr& at, double x1, double y1, double x2, double y2) {
  // The argument list without `at` selects the plain overload, so the lambda does not call itself.
  // The writer's current attributes stay unchanged; `at` affects just the new entity.
  AddWithAttr(*this, at, [&] { A_Line(x1, y1, x2, y2); });
}

void ExchangeWriter::A_Ten(const TJwwEntAttr& at, double x, double y) {
  AddWithAttr(*this, at, [&] { A_Ten(x, y); });
}

void ExchangeWriter::A_Mark(const TJwwEntAttr& at, double x, double y, double bai, double ang,
                     int32_t cod) {
  AddWithAttr(*this, at, [&] { A_Mark(x, y, bai, ang, cod); });
}

void ExchangeWriter::A_Circle(const TJwwEntAttr& at, double x, double y, double r) {
  AddWithAttr(*this, at, [&] { A_Circle(x, y, r); });
}

void ExchangeWriter::A_Arc(const TJwwEntAttr& at, double x, double y, double r, double sa, double ea,
                    double h, double ka) {
  AddWithAttr(*this, at, [&] { A_Arc(x, y, r, sa, ea, h, ka); });
}

void ExchangeWriter::A_Text(const TJwwEntAttr& at, int32_t no, double x1, double y1, double x2,
                     double y2, TextView m) {
  AddWithAttr(*this, at, [&] { A_Text(no, x1, y1, x2, y2, m); });
}

void ExchangeWriter::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, TextView m) {
  AddWithAttr(*this, at, [&] { A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m); });
}

void ExchangeWriter::A_Solid2(const TJwwEntAttr& at, double x1, double y1, double x2, double y2) {
  AddWithAttr(*this, at, [&] { A_Solid2(x1, y1, x2, y2); });
}

void ExchangeWriter::A_Solid3(const TJwwEntAttr& at, double x1, double y1, double x2, double y2,
                       double x3, double y3) {
  AddWithAttr(*this, at, [&] { A_Solid3(x1, y1, x2, y2, x3, y3); });
}

void ExchangeWriter::A_Solid4(const TJwwEntAttr& at, double x1, double y1, double x2, double y2,
                       double x3, double y3, double x4, double y4) {
  // When the shape is reduced to a triangle, `at` still reaches it, because AddWithAttr looks up
  // the last entry and does not assume a four-corner solid.
  AddWithAttr(*this, at, [&] { A_Solid4(x1, y1, x2, y2, x3, y3, x4, y4); });
}

void ExchangeWriter::A_SolidC(const TJwwEntAttr& at, double x, double y, double r, double h, double ka,
                       double sa, double da, int32_t cod) {
  AddWithAttr(*this, at, [&] { A_SolidC(x, y, r, h, ka, sa, da, cod); });
}

void ExchangeWriter::A_SolidD(const TJwwEntAttr& at, double x, double y, double r, double h, double ka,
                       double sa, double da, int32_t cod) {
  AddWithAttr(*this, at, [&] { A_SolidD(x, y, r, h, ka, sa, da, cod); });
}

void ExchangeWriter::A_SolidO(const TJwwEntAttr& at, double x, double y, double r, double h, double ka,
                       double sa, double da, double ri) {
  AddWithAttr(*this, at, [&] { A_SolidO(x, y, r, h, ka, sa, da, ri); });
}

void ExchangeWriter::A_SolidG(const TJwwEntAttr& at, double x, double y, double r, double h, double ka,
                       double sa, double da, double ri) {
  AddWithAttr(*this, at, [&] { A_SolidG(x, y, r, h, ka, sa, da, ri); });
}

}  // namespace vilk
