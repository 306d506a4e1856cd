#pragma once
// The exchange data set: everything one JWC_TEMP.TXT from the CAD host
// carries (header values, layer tables, current attributes, one list per
// entity kind and the file order of all entities), plus the line reader's
// state and the writer side's output buffers.
//
// Lists are std::vector whose size always equals the matching count field;
// the count fields are kept because the rest of the system reads them, and
// capacity grows in whole blocks of 1000 entries (1000 at the first entity,
// then doubling, so that reading stays linear in the number of entities).
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "exchange/LineFields.h"
#include "util/Text.h"

namespace vilk {

struct TJwwEntAttr {
  int32_t IPNo = 0;
  int32_t LGrp = 0;
  int32_t Lay = 0;
  int32_t Col = 0;
  int32_t Ltp = 0;
  int32_t Wid = 0;
  int32_t Attr = 0;
};

struct TJwwEntLine {
  TJwwEntAttr att;
  int32_t CrvNo = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntCircle {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
};

struct TJwwEntArc {
  TJwwEntAttr att;
  double cx = 0, cy = 0, cr = 0;
  double sa = 0, ea = 0;  // degrees
  double he = 0;          // flatness, 1 for a circular arc
  double ka = 0;          // tilt, degrees
};

struct TJwwEntText {
  TJwwEntAttr att;
  int32_t no = 0;  // 0 "ch" .. 8 "cz", 9 "c2"
  int32_t cc = 0;
  int32_t cn = 0;
  double mw = 0, mh = 0, md = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Text fo;
  Text st;
};

struct TJwwEntPnt {
  TJwwEntAttr att;
  double px = 0, py = 0;
};

struct TJwwEntMark {
  TJwwEntAttr att;
  double px = 0, py = 0;
  double bai = 0, ang = 0;
  int32_t cod = 0;
};

struct TJwwEntDim {
  TJwwEntAttr att;
  TJwwEntLine lin;
  TJwwEntText txt;
};

struct TJwwEntBlk {
  TJwwEntAttr att;
  double px = 0, py = 0;
  Text nam;
};

struct TJwwEntSld2 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TJwwEntSld3 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

struct TJwwEntSld4 {
  TJwwEntAttr att;
  int32_t Color = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0, x4 = 0, y4 = 0;
};

// Circular solid (lists EntSldC, EntSldE); angles in radians.
struct TJwwEntSldC {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0;
  double da = 0;
  int32_t fl = 0;
};

// Ring solid (lists EntSldO, EntSldG); angles in radians.
struct TJwwEntSldD {
  TJwwEntAttr att;
  int32_t Color = 0;
  double cx = 0, cy = 0, cr = 0, he = 0, ka = 0, sa = 0, da = 0;
  double ri = 0;
};

struct TJwwEntNo {
  int32_t yn = 0;  // kind code 1..15
  int32_t no = 0;  // index in that kind's list
};

struct TJwwIndPoint {
  bool flg = false;
  double x = 0, y = 0;
  int32_t sta = 0;
};

struct TJwwPLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct TMojisyu {
  double w = 3.0, h = 3.0, d = 0.0;
  int32_t c = 2;
};

// Kind codes of TJwwEntNo::yn.
enum EntKind : int32_t {
  kEntLine = 1,
  kEntCirc = 2,
  kEntArc = 3,
  kEntText = 4,
  kEntPnt = 5,
  kEntMark = 6,
  kEntDim = 7,
  kEntBlk = 8,
  kEntSld2 = 9,
  kEntSld3 = 10,
  kEntSld4 = 11,
  kEntSldC = 12,
  kEntSldE = 13,
  kEntSldO = 14,
  kEntSldG = 15,
};

class TJGdata {
 public:
  TJGdata();
  virtual ~TJGdata();
  TJGdata(const TJGdata&) = delete;
  TJGdata& operator=(const TJGdata&) = delete;

  // ---- private state shared by reader and writer (public for tests) ----
  bool w_FlgLGrp = true, w_FlgLay = true, w_FlgCol = true, w_FlgLtp = true, w_FlgWid = true,
       w_FlgMjs = true, w_FlgMbs = true, w_FlgFont = true, w_FlgPCol = true, w_FlgSCol = true;
  int32_t w_IPNo = 0;
  int32_t w_LGrp = 0, w_Lay = 0, w_Col = 1, w_Ltp = 1, w_Wid = 0;
  int32_t w_Mjs = 1;
  double w_MjsW = 2.0, w_MjsH = 2.0, w_MjsD = 0.0;
  int32_t w_MjsC = 1;
  int32_t w_Mbs = 0;
  Text w_Font;
  int32_t w_Attr = 0;
  int32_t w_CrvNo = 0;
  bool w_CrvFl = false;
  bool w_DimFl = false;
  int32_t w_PtCol = 1;
  int32_t w_SlCol = 0;

  // ---- public header and state ----
  bool MojiCode = false;
  double Jikukaku = 0.0;
  Text ZumenFile;
  std::array<double, 16> LGrpScale{};
  double ZumenXsize = 1189.0, ZumenYsize = 841.0;
  std::array<TMojisyu, 11> Mojisyu{};  // 1..10 used
  std::array<int32_t, 357> RGB{};      // 1..356 used
  bool Zusun = false;
  double AreaX1 = 0, AreaY1 = 0, AreaX2 = 0, AreaY2 = 0;
  int32_t CurLGrp = 0, CurLay = 0, CurCol = 1, CurLtp = 1, CurWid = 0, CurMjs = 1;
  double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
  int32_t CurMjsC = 1;
  Text CurFont;
  std::vector<TJwwIndPoint> IPoints;  // 100 entries, 1..99 used
  int32_t IPointN = 0;
  bool WidF = false;
  std::vector<int32_t> LGrpStat;  // 16
  std::vector<Text> LGrpName;     // 16
  std::vector<int32_t> LayStat;   // 256
  std::vector<Text> LayName;      // 256, index LGrp*16 + Lay

  int32_t EntN = 0;
  std::vector<TJwwEntNo> EntNo;
  int32_t EntLineN = 0;
  std::vector<TJwwEntLine> EntLine;
  TJwwEntLine EntSunLine;
  int32_t EntCircN = 0;
  std::vector<TJwwEntCircle> EntCirc;
  int32_t EntArcN = 0;
  std::vector<TJwwEntArc> EntArc;
  int32_t EntTextN = 0;
  std::vector<TJwwEntText> EntText;
  int32_t EntPntN = 0;
  std::vector<TJwwEntPnt> EntPnt;
  int32_t EntMarkN = 0;
  std::vector<TJwwEntMark> EntMark;
  int32_t EntDimN = 0;
  std::vector<TJwwEntDim> EntDim;
  int32_t EntBlkN = 0;
  std::vector<TJwwEntBlk> EntBlk;
  int32_t EntSld2N = 0;
  std::vector<TJwwEntSld2> EntSld2;
  int32_t EntSld3N = 0;
  std::vector<TJwwEntSld3> EntSld3;
  int32_t EntSld4N = 0;
  std::vector<TJwwEntSld4> EntSld4;
  int32_t EntSldCN = 0;
  std::vector<TJwwEntSldC> EntSldC;
  int32_t EntSldEN = 0;
  std::vector<TJwwEntSldC> EntSldE;
  int32_t EntSldON = 0;
  std::vector<TJwwEntSldD> EntSldO;
  int32_t EntSldGN = 0;
  std::vector<TJwwEntSldD> EntSldG;

  int32_t t_MemN = 0;
  std::vector<Text> t_Mem;
  int32_t t_PLineN = 0;
  std::vector<TJwwPLine> t_PLine;
  int32_t aCol = 0, aSCol = 0;

  // ---- lifecycle and shared operations ----
  void DataInit();
  void DataFree();
  void SetEntNo(int32_t a_yn, int32_t a_no);
  void SetEntAttr(TJwwEntAttr& at) const;
  static void CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2);
  int32_t GetColorItems(int32_t col) const;
  int32_t GetLtypeItems(int32_t ltp) const;
  static int32_t GetColorDisp(int32_t col);
  void S_Init();

  // The attributes of entity i of kind yn (nullptr for an invalid pair).
  const TJwwEntAttr* EntAttr(int32_t yn, int32_t no) const;

  // Display colour of colour number col from the file's colour table:
  // RGB[col] for 1..356, 0 for any other number (colour numbers come from
  // the file unchecked, so every lookup goes through here).
  int32_t RGBAt(int32_t col) const;

  // The drawing scale: the denominator of the host's current layer group,
  // LGrpScale[CurLGrp] (100 for 1:100); 0, which converts nothing, when
  // CurLGrp is outside 0 to 15 (only a data set set by hand has that: the
  // reader keeps it in range).
  double DrawingScale() const {
    return CurLGrp >= 0 && CurLGrp <= 15 ? LGrpScale[static_cast<size_t>(CurLGrp)] : 0.0;
  }

  // ======== writer side: building an exchange file for the host ========
  // S_ operations append output lines to t_Mem in the format the reader
  // takes; A_ operations add entities to the lists exactly as if read.
  // Reals are written by RealToText, integers by IntToText, layer group and
  // layer as one upper-case hex digit. "Zero" means |v| <= 1e-10; two points
  // coincide when both coordinate differences are below 1e-10. Geometry
  // with a non-finite number counts as degenerate: never written, never
  // added.

  // ---- output lines and file ----
  void SendMem(TextView s);
  // Discards all output lines (t_Mem), nothing else.
  void StopJwwGaibu();
  // Writes t_Mem in order (or the single line "hq" when empty), each line
  // followed by CR LF, in UTF-8 with the byte-order mark when MojiCode, else
  // CP932 with "?" for characters CP932 cannot hold. The file is written
  // beside fn and renamed over it only when complete: on failure no partial
  // file is left, an older fn stays untouched, and the result is false.
  bool SaveTempFile(const std::filesystem::path& fn);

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
  // rest of the line, spaces included. Empty or "<>" means CurFont.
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
  void S_Comment(TextView s);  // "h#"+s, always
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
  // direction vector or a text that is blank after StripSpaces.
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
  // One set of attributes for the dimension (its own); its bits and its
  // line's go before "msg", where the reader gives them to the line.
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
  // written), then S_LGrp(CurLGrp), S_Lay(CurLay). Esc (checked at EntNo
  // positions 0, 100, 200 ...) discards all output and stops the walk.
  void S_EntAll(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid, int32_t tcol,
                int32_t tbase, int32_t scol);
  // As S_EntAll, but lines of a polyline are held back and written after
  // the walk, polyline by polyline in increasing CrvNo (Esc checked before
  // each), each as one "pl" ... "#" with its segments in EntNo order.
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
  // ======== end of the writer side ========

  // ---- reader ----
  // Reads the exchange file: MojiCode is set when it begins with the UTF-8
  // byte-order mark, UTF-16 by its mark, CP932 otherwise; then every line in
  // file order through ReadTempLine. A missing or unreadable file (or an
  // empty name) parses nothing and leaves the data set as it was; the result
  // says whether the file was read.
  bool OpenTempFile(const std::filesystem::path& fn);
  // Applies one line (without its line break) to the data set. A line of
  // more than 400 fields keeps its first 400; an "hrgb" line fills at most
  // entries 1..356.
  void ReadTempLine(TextView line);
  // The same for the lines at the start of `text` while they are plain
  // ASCII, each byte one unit. Returns the number of bytes taken, each line
  // with its break (CR LF, CR or LF): 0 when the first line holds a byte
  // above 0x7F, which is then left alone.
  size_t ReadTempLinesAscii(std::string_view text);

 private:
  // Appends a new entry to one kind's list (EntNo first, then the entry with
  // the current attributes) and returns it.
  template <class T>
  T& AppendEnt(int32_t kind, std::vector<T>& list, int32_t& count);
  // The capacity a full list of `size` entries grows to, whole blocks of 1000.
  size_t GrownCapacity(size_t size) const;
  // Called after an entity with a keyword: the one-entity state ends.
  void EndEntity();
  // The line rules, on the fields of one line: TLineFields for decoded
  // text, TByteFields for ASCII bytes.
  template <class Fields>
  void ReadTempFields(const Fields& f);
  template <class Fields>
  bool ReadHeaderLine(const Fields& f);
  template <class Fields>
  bool ReadAttrLine(const Fields& f);
  template <class Fields>
  bool ReadEntityLine(const Fields& f);
  template <class Fields>
  void ReadText(const Fields& f, int32_t no);
  template <class Fields>
  void ReadSolidCorners(const Fields& f);
  template <class Fields>
  void ReadPlainLine(const Fields& f);

  TLineFields r_Fields;  // the line being read, as text
  TByteFields r_Bytes;   // the same, in place, for the common ASCII lines
  // Bytes of the file being read, and of it not yet read at the current
  // line (known for the ASCII lines); r_Total is 0 outside OpenTempFile.
  size_t r_Total = 0;
  size_t r_Left = 0;
};

// Inline: every entity read goes through these.
inline void TJGdata::SetEntNo(int32_t a_yn, int32_t a_no) {
  if (EntNo.size() == EntNo.capacity()) EntNo.reserve(GrownCapacity(EntNo.size()));
  EntNo.push_back(TJwwEntNo{a_yn, a_no});
  EntN = static_cast<int32_t>(EntNo.size());
}

template <class T>
T& TJGdata::AppendEnt(int32_t kind, std::vector<T>& list, int32_t& count) {
  SetEntNo(kind, count);
  if (list.size() == list.capacity()) list.reserve(GrownCapacity(list.size()));
  T& e = list.emplace_back();
  count = static_cast<int32_t>(list.size());
  SetEntAttr(e.att);
  return e;
}

}  // namespace vilk
