#pragma once
// The writer side of the exchange data set: a data set that can also build
// an exchange file for the host. S_ operations append output lines (t_Mem)
// in the format the reader takes; A_ operations add entities to the lists
// exactly as if they had been read. Both share the data set's attribute
// state (the w_ fields), so reading and writing can be mixed.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "exchange/JwwGaibu.h"
#include "util/Text.h"

namespace vilk {

class ExchangeWriter : public TJGdata {
 public:
  // Reals are written by RealToText, integers by IntToText, layer group and
  // layer as one upper-case hex digit. "Zero" means |v| <= 1e-10; two points
  // coincide when both coordinate differences are below 1e-10. Geometry
  // with a non-finite number counts as degenerate: never written, never
  // added.

  // ---- output lines and file ----
  // Appends s as it is: the operations below keep their lines whole.
  void SendMem(TextView s);
  // Discards all output lines (t_Mem), nothing else.
  void StopJwwGaibu();
  // Writes t_Mem in order (or the single line "hq" when empty), each line
  // followed by CR LF, in UTF-8 with the byte-order mark when MojiCode, else
  // CP932 with "?" for characters CP932 cannot hold. The file is written
  // beside fn and renamed over it only when complete: on failure no partial
  // file is left, an older fn stays untouched, and the result is false.
  bool SaveTempFile(const std::filesystem::path& fn);
  // The bytes SaveTempFile writes, for a caller that saves them itself.
  std::string TempFileBytes() const;

  // ---- attribute lines ----
  // Each writes its line only when its first-occurrence flag is set or the
  // value differs from the recorded one (w_...), then records the value and
  // clears the flag. mode 1: col / ltp is a choice number, turned into a
  // colour / line-type number by GetColorItems / GetLtypeItems.
  void S_LGrp(int32_t lgrp);  // "lg"+hex; when written, also sets w_FlgLay. Outside 0..15: 0
  void S_Lay(int32_t lay);    // "ly"+hex. Outside 0..15: 0
  void S_Col(int32_t col, int32_t mode);  // "lc"+col; when written, clears w_FlgSCol
  void S_Ltp(int32_t ltp, int32_t mode);  // "lt"+ltp
  // "lw"+wid, only when WidF; -1 means CurWid; outside 0..30000 gives 0.
  void S_Wid(int32_t wid);
  // "cn"+mjs, or for kind 0 "cn0 mw mh md col" (each a real). A kind outside
  // 0..10 means CurMjs, and when that is 0 the free size CurMjsW/H/D/C.
  // Kind 0 is also written when the free size or colour differs (SameReal).
  void S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void S_Mbs(int32_t mbs);  // "cc"+mbs; outside 0..8 gives 0
  // c, n, a double quote, "$", the name: the quote makes the reader keep the
  // rest of the line, spaces included. Empty or "<>" means CurFont. Control
  // characters are left out and "file=" is written "file =" (FontName).
  void S_Font(TextView fnt);
  void S_PCol(int32_t col, int32_t mode);  // "pn"+col
  // "lc10 "+col (packed colour; outside 0..16777215 gives 0); also written
  // when the recorded colour is not 10 or w_FlgCol is set; afterwards the
  // recorded colour is 10 and w_FlgCol, w_FlgSCol are clear.
  void S_SCol(int32_t col);
  void S_SColRGB(int32_t r, int32_t g, int32_t b);  // components outside 0..255 give 0
  // "z1".."z5" for bits 1, 2, 4, 8, 16 in this order, "z4" only without 16;
  // always written. The five-flag forms: a flag is set when true / nonzero.
  // The Boolean form has its own name: five bools and five ints would be
  // ambiguous for mixed arguments.
  void S_Attr(int32_t att);
  void S_Attr(int32_t z1, int32_t z2, int32_t z3, int32_t z4, int32_t z5);
  void S_AttrB(bool z1, bool z2, bool z3, bool z4, bool z5);
  // "h#"+s, always; s as CommentLine (WriterRules.h) gives it: without control
  // characters, and never a line the reader would take as data.
  void S_Comment(TextView s);
  void S_Area();               // "hn AreaX1 AreaY1 AreaX2 AreaY2", always

  // ---- entity lines (nothing for degenerate geometry) ----
  void S_Line(double x1, double y1, double x2, double y2);
  void S_PLineStart();                                              // "pl"
  void S_PLineEnd();                                                // "#"
  void S_PLineSet(double px1, double py1, double px2, double py2);  // collects a segment
  void S_PLineReset();
  // The collected segments: one as S_Line, more as "pl", each, "#".
  void S_PLine();
  void S_Ten(double x, double y);
  // cod outside -7..11 gives -3, a zero bai gives 1.
  void S_Mark(double x, double y, double bai, double ang, int32_t cod);
  void S_Circle(double x, double y, double r);
  void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  // Keyword by no: 1 "cv" ... 9 "c2", any other "ch". Skipped for a zero
  // direction vector or a text that is blank after StripSpaces. Texts here
  // and in S_Dim lose their control characters, which would break the line.
  void S_Text(int32_t no, double x1, double y1, double x2, double y2, TextView m);
  // "msg", the line, "cs ..." with the text; a blank text writes the line's
  // length rounded to a multiple of 1e-10.
  void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, TextView m);
  void S_Solid2(double x1, double y1, double x2, double y2);
  void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  // Coinciding corners reduce to a three-corner solid or to nothing.
  void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);  // cod 0, 5, 100 or -1
  void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);  // "se"; cod 0 or 100
  void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);

  // ---- whole entities: attributes, S_Attr with the bits, the entity ----
  // Entity i of one list (an invalid i writes nothing). Overrides: lgrp/lay
  // are taken when 0..15; every other override is taken when >= 0, a
  // negative value (-1) keeps the entity's own. Texts: tcol forces a free
  // size with that colour and the text's own size; tbase the base point.
  // Solids: a colour of 10 writes S_SCol with scol (the entity's own Color
  // when its Col is 10 and scol is negative) instead of S_Col.
  void S_EntLine(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid);
  // Polyline form: j is the line's position in EntNo, cn the polyline now
  // open (0 none). The attribute lines come before "pl", as any attribute
  // line ends a polyline for the reader; when one is written while cn is
  // open, the line starts a new "pl". The polyline stays open only while
  // the next EntNo entry is a line of the same CrvNo, else "#" closes it.
  void S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t lgrp, int32_t lay, int32_t col,
                 int32_t ltp, int32_t wid);
  void S_EntCircle(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid);
  void S_EntArc(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid);
  void S_EntTen(int32_t i, int32_t lgrp, int32_t lay, int32_t pcol, int32_t wid);
  void S_EntMark(int32_t i, int32_t lgrp, int32_t lay, int32_t pcol, int32_t wid);
  void S_EntText(int32_t i, int32_t lgrp, int32_t lay, int32_t tcol, int32_t tbase);
  // One set of attributes for the dimension (its own). Its line's bits go
  // before "msg", its own bits between the line and the text: read back,
  // each record has its own (the text gets the dimension's, as the reader
  // gives it).
  void S_EntDim(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid,
                int32_t tcol, int32_t tbase);
  void S_EntSolid2(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol, int32_t wid);
  void S_EntSolid3(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol);
  void S_EntSolid4(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol);
  void S_EntSolidC(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol);  // EntSldC
  void S_EntSolidD(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol,
                   int32_t wid);  // EntSldE
  void S_EntSolidO(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol);
  void S_EntSolidG(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol);
  // "bz" when Zusun, then every entity in EntNo order (blocks are not
  // written), then S_LGrp(CurLGrp), S_Lay(CurLay). When EscapePressed (at
  // EntNo positions 0, 100, 200 ...), all output is discarded and the walk
  // stops; the closing layer lines still follow. (Esc is read on Windows
  // only: on POSIX EscapePressed is always false.)
  void S_EntAll(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid, int32_t tcol,
                int32_t tbase, int32_t scol);
  // As S_EntAll, but lines of a polyline are held back and written after
  // the walk, polyline by polyline in increasing CrvNo (Esc checked before
  // each, the output discarded and the rest left out when it is down), each
  // as one "pl" ... "#" with its segments in EntNo order.
  void S_EntAllp(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid, int32_t tcol,
                 int32_t tbase, int32_t scol);

  // ---- attribute adders: set the state, write nothing ----
  void A_LGrp(int32_t lgrp);              // unchecked
  void A_Lay(int32_t lay);                // unchecked
  void A_Col(int32_t col, int32_t mode);  // also aCol = GetColorDisp
  void A_Ltp(int32_t ltp, int32_t mode);
  void A_Wid(int32_t wid);  // -1 CurWid; outside 0..30000 gives 0
  // Kind fallback as S_Mjs; the free size and colour are stored in any case.
  void A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode);
  void A_Mbs(int32_t mbs);
  void A_Font(TextView fnt);
  void A_PCol(int32_t col, int32_t mode);
  void A_SCol(int32_t col);  // w_SlCol and aSCol
  void A_SColRGB(int32_t r, int32_t g, int32_t b);
  void A_Attr(int32_t att);  // bits 1, 2, 4, 16, and 8 only without 16

  // ---- entity adders ----
  // The matching writer's arguments and degenerate cases; the entity gets
  // the current attributes (w_Attr and w_IPNo are not reset). A_Arc takes a
  // zero flatness as 1; A_Text a no outside 0..9 as 0; texts take base
  // point, kind, size and colour as the reader does; points and marks take
  // w_PtCol, solids w_SlCol; circular solids keep cod in fl; lines are
  // single lines (CrvNo 0). The forms with a TJwwEntAttr first replace all
  // seven attributes of the added entry (of a dimension: its own att).
  void A_Line(double x1, double y1, double x2, double y2);
  void A_Ten(double x, double y);
  void A_Mark(double x, double y, double bai, double ang, int32_t cod);
  void A_Circle(double x, double y, double r);
  void A_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
  void A_Text(int32_t no, double x1, double y1, double x2, double y2, TextView m);
  void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
             double ty2, TextView m);
  void A_Solid2(double x1, double y1, double x2, double y2);
  void A_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
  void A_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4);
  void A_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void A_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                int32_t cod);
  void A_SolidO(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void A_SolidG(double x, double y, double r, double h, double ka, double sa, double da, double ri);
  void A_Line(const TJwwEntAttr& at, double x1, double y1, double x2, double y2);
  void A_Ten(const TJwwEntAttr& at, double x, double y);
  void A_Mark(const TJwwEntAttr& at, double x, double y, double bai, double ang, int32_t cod);
  void A_Circle(const TJwwEntAttr& at, double x, double y, double r);
  void A_Arc(const TJwwEntAttr& at, double x, double y, double r, double sa, double ea, double h,
             double ka);
  void A_Text(const TJwwEntAttr& at, int32_t no, double x1, double y1, double x2, double y2,
              TextView m);
  void A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2, double tx1,
             double ty1, double tx2, double ty2, TextView m);
  void A_Solid2(const TJwwEntAttr& at, double x1, double y1, double x2, double y2);
  void A_Solid3(const TJwwEntAttr& at, double x1, double y1, double x2, double y2, double x3,
                double y3);
  void A_Solid4(const TJwwEntAttr& at, double x1, double y1, double x2, double y2, double x3,
                double y3, double x4, double y4);
  void A_SolidC(const TJwwEntAttr& at, double x, double y, double r, double h, double ka, double sa,
                double da, int32_t cod);
  void A_SolidD(const TJwwEntAttr& at, double x, double y, double r, double h, double ka, double sa,
                double da, int32_t cod);
  void A_SolidO(const TJwwEntAttr& at, double x, double y, double r, double h, double ka, double sa,
                double da, double ri);
  void A_SolidG(const TJwwEntAttr& at, double x, double y, double r, double h, double ka, double sa,
                double da, double ri);
 private:
  // A line built in place at the end of t_Mem, with no text of its own:
  // append its characters to what StartLine returns, then EndLine appends
  // the line as SendMem would.
  Text& StartLine();
  void EndLine();
  // The keyword (if any), then the numbers, each after one space, as one
  // line.
  void SendNumbers(TextView keyword, std::initializer_list<double> values);
  // Keyword, the four numbers, then a space and a double quote: the reader
  // takes the rest of the line, spaces included, as the text (LineText).
  void SendTextLine(TextView keyword, double x1, double y1, double x2, double y2, TextView m);
  // S_Dim with "z" lines for ownBits between the line and "cs": there the
  // reader gives them to the dimension (and its text), while bits before
  // "msg" go to the dimension's line.
  void DimLines(int32_t ownBits, double lx1, double ly1, double lx2, double ly2, double tx1,
                double ty1, double tx2, double ty2, TextView m);
};

}  // namespace vilk
