// Attribute lines of the writer: each is written only when its value
// changes or its first-occurrence flag says the host's value is not known.
#include "exchange/Writer.h"
#include "exchange/WriterRules.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// Gives one upper-case digit, so 10 becomes A and 15 becomes F. The range check keeps the index
// inside the table even if a caller passes an unchecked value.
Text HexDigit(int32_t v) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  return Text(1, kDigits[writer::InRangeOr(v, 0, 15, 0)]);
}

// Clears the flag and tells whether a line is due.
bool Due(bool& flag, bool changed) {
  // The old flag has to be read before it is cleared. Callers record the new value only after a
  // true result.
  const bool due = flag || changed;
  flag = false;
  return due;
}

}  // namespace

void ExchangeWriter::S_LGrp(int32_t lgrp) {
  lgrp = writer::InRangeOr(lgrp, 0, 15, 0);
  if (!Due(w_FlgLGrp, lgrp != w_LGrp)) return;
  SendMem(u"lg" + HexDigit(lgrp));
  w_LGrp = lgrp;
  // The reader keeps a layer per layer group, so the layer must follow.
  w_FlgLay = true;
}

void ExchangeWriter::S_Lay(int32_t lay) {
  lay = writer::InRangeOr(lay, 0, 15, 0);
  if (!Due(w_FlgLay, lay != w_Lay)) return;
  SendMem(u"ly" + HexDigit(lay));
  w_Lay = lay;
}

// The comparison uses the resolved number, so two requests that resolve alike produce one line.
void ExchangeWriter::S_Col(int32_t col, int32_t mode) {
  col = writer::ColourNumber(*this, col, mode);
  if (!Due(w_FlgCol, col != w_Col)) return;
  SendMem(u"lc" + IntToText(col));
  w_Col = col;
  // Once a numbered colour other than kOwnColour is current, S_SCol writes its line anyway because
  // of its w_Col test, so its flag is no longer needed.
  w_FlgSCol = false;
}

void ExchangeWriter::S_Ltp(int32_t ltp, int32_t mode) {
  ltp = writer::LtypeNumber(*this, ltp, mode);
  if (!Due(w_FlgLtp, ltp != w_Ltp)) return;
  SendMem(u"lt" + IntToText(ltp));
  w_Ltp = ltp;
}

void ExchangeWriter::S_Wid(int32_t wid) {
  // With widths off, the flag and w_Wid are left untouched, so a pending first line is still due
  // when WidF is turned on.
  if (!WidF) return;
  wid = writer::Width(wid, CurWid);
  if (!Due(w_FlgWid, wid != w_Wid)) return;
  SendMem(u"lw" + IntToText(wid));
  w_Wid = wid;
}

void ExchangeWriter::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  const writer::TextKindValue v = writer::ResolveTextKind(*this, mjs, mw, mh, md, col, mode);
  bool changed = v.mjs != w_Mjs;
  // Sizes and colour matter for kind 0 alone, since its line carries them. Lines for other kinds
  // hold just the number, so a call with kind 3 twice and different sizes writes once.
  if (v.mjs == 0) {
    changed = changed || !SameReal(v.mw, w_MjsW) || !SameReal(v.mh, w_MjsH) ||
              !SameReal(v.md, w_MjsD) || v.col != w_MjsC;
  }
  if (!Due(w_FlgMjs, changed)) return;
  w_Mjs = v.mjs;
  if (v.mjs != 0) {
    SendMem(u"cn" + IntToText(v.mjs));
    return;
  }
  SendNumbers(u"cn0", {v.mw, v.mh, v.md, static_cast<double>(v.col)});
  w_MjsW = v.mw;
  w_MjsH = v.mh;
  w_MjsD = v.md;
  w_MjsC = v.col;
}

void ExchangeWriter::S_Mbs(int32_t mbs) {
  mbs = writer::InRangeOr(mbs, 0, 8, 0);
  if (!Due(w_FlgMbs, mbs != w_Mbs)) return;
  SendMem(u"cc" + IntToText(mbs));
  w_Mbs = mbs;
}

void ExchangeWriter::S_Font(TextView fnt) {
  // Most texts repeat the recorded font: no line and nothing to record.
  if (!w_FlgFont && writer::SameFontName(*this, fnt, w_Font)) return;
  const Text name = writer::FontName(*this, fnt);
  if (!Due(w_FlgFont, name != w_Font)) return;
  // The name follows the opening quote and $ and runs to the end of the line, with no closing
  // quote.
  SendMem(u"cn\"$" + name);
  w_Font = name;
}

void ExchangeWriter::S_PCol(int32_t col, int32_t mode) {
  col = writer::ColourNumber(*this, col, mode);
  if (!Due(w_FlgPCol, col != w_PtCol)) return;
  SendMem(u"pn" + IntToText(col));
  w_PtCol = col;
}

// A solid colour shares the "lc" line with the line colour, so it is due unless kOwnColour is
// current and the value is unchanged. After an S_Col with a numbered colour, even the same solid
// colour is written again.
void ExchangeWriter::S_SCol(int32_t col) {
  col = writer::SolidColour(col);
  const bool due = w_FlgSCol || w_FlgCol || w_Col != kOwnColour || col != w_SlCol;
  w_FlgSCol = false;
  w_FlgCol = false;
  if (!due) return;
  SendMem(u"lc10 " + IntToText(col));
  w_Col = kOwnColour;
  w_SlCol = col;
}

void ExchangeWriter::S_SColRGB(int32_t r, int32_t g, int32_t b) { S_SCol(writer::PackRGB(r, g, b)); }

// There is no comparison with earlier state here: the lines go out on each call and w_Attr is not
// updated. Bits 5, that is 1 + 4, send z1 and z3.
void ExchangeWriter::S_Attr(int32_t att) {
  static constexpr const char16_t* kLines[5] = {u"z1", u"z2", u"z3", u"z4", u"z5"};
  const int32_t bits = writer::AttrBits(att);
  for (int32_t k = 0; k < 5; ++k) {
    if ((bits & (1 << k)) != 0) SendMem(kLines[k]);
  }
}

// Any non-zero argument counts as set, so 2 for z1 still gives bit 1 and not bit 2.
void ExchangeWriter::S_Attr(int32_t z1, int32_t z2, int32_t z3, int32_t z4, int32_t z5) {
  S_AttrB(z1 != 0, z2 != 0, z3 != 0, z4 != 0, z5 != 0);
}

void ExchangeWriter::S_AttrB(bool z1, bool z2, bool z3, bool z4, bool z5) {
  S_Attr((z1 ? 1 : 0) | (z2 ? 2 : 0) | (z3 ? 4 : 0) | (z4 ? 8 : 0) | (z5 ? 16 : 0));
}

void ExchangeWriter::S_Comment(TextView s) { SendMem(writer::CommentLine(s)); }

void ExchangeWriter::S_Area() {
  SendNumbers(u"hn", {AreaX1, AreaY1, AreaX2, AreaY2});
}

}  // namespace vilk
