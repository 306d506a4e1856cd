// Whole entities of the data set written back: attribute lines, the
// entity's bits, then the entity itself; and the walks over all entities.
#include <algorithm>
#include <utility>
#include <vector>

#include "exchange/Writer.h"
#include "exchange/WriterRules.h"
#include "util/MyFunc.h"

namespace vilk {

namespace {

// Overrides: negative keeps the entity's own value.
int32_t Pick(int32_t given, int32_t own) { return given >= 0 ? given : own; }
int32_t PickLayer(int32_t given, int32_t own) { return given >= 0 && given <= 15 ? given : own; }

template <class T>
const T* At(const std::vector<T>& list, int32_t count, int32_t i) {
  const auto n = std::min(static_cast<size_t>(std::max(count, 0)), list.size());
  return i >= 0 && static_cast<size_t>(i) < n ? &list[static_cast<size_t>(i)] : nullptr;
}

struct Overrides {
  int32_t lgrp, lay, col, ltp, wid, tcol, tbase, scol;
};

void WriteLayer(ExchangeWriter& jg, const TJwwEntAttr& at, int32_t lgrp, int32_t lay) {
  jg.S_LGrp(PickLayer(lgrp, at.LGrp));
  jg.S_Lay(PickLayer(lay, at.Lay));
}

// Width -1 means CurWid to S_Wid, so the entity's own width is resolved here.
void WriteWidth(ExchangeWriter& jg, const TJwwEntAttr& at, int32_t wid) { jg.S_Wid(Pick(wid, at.Wid)); }

void WriteLineAttrs(ExchangeWriter& jg, const TJwwEntAttr& at, int32_t lgrp, int32_t lay, int32_t col,
                    int32_t ltp, int32_t wid) {
  WriteLayer(jg, at, lgrp, lay);
  jg.S_Col(Pick(col, at.Col), 0);
  jg.S_Ltp(Pick(ltp, at.Ltp), 0);
  WriteWidth(jg, at, wid);
}

// Layer, then the line colour or, for colour 10, the solid's own colour.
void WriteSolidAttrs(ExchangeWriter& jg, const TJwwEntAttr& at, int32_t colour, int32_t lgrp,
                     int32_t lay, int32_t col, int32_t scol) {
  WriteLayer(jg, at, lgrp, lay);
  const int32_t c = Pick(col, at.Col);
  if (c != kOwnColour) {
    jg.S_Col(c, 0);
  } else {
    jg.S_SCol(scol < 0 && at.Col == kOwnColour ? colour : scol);
  }
}

void WritePointAttrs(ExchangeWriter& jg, const TJwwEntAttr& at, int32_t lgrp, int32_t lay, int32_t pcol,
                     int32_t wid) {
  WriteLayer(jg, at, lgrp, lay);
  jg.S_PCol(Pick(pcol, at.Col), 0);
  WriteWidth(jg, at, wid);
}

void WriteTextAttrs(ExchangeWriter& jg, const TJwwEntText& t, int32_t tcol, int32_t tbase) {
  if (tcol >= 0) {
    jg.S_Mjs(0, t.mw, t.mh, t.md, tcol, 0);
  } else {
    jg.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  }
  jg.S_Mbs(Pick(tbase, t.cc));
  jg.S_Font(t.fo);
}

// One segment of a polyline; cn is the polyline open so far (0 none). The
// reader ends a polyline at any attribute line, so attributes come before
// "pl", and a segment that needs one starts a new polyline.
void WriteSegment(ExchangeWriter& jg, const TJwwEntLine& e, int32_t& cn, int32_t lgrp, int32_t lay,
                  int32_t col, int32_t ltp, int32_t wid) {
  if (cn > 0 && e.CrvNo != cn) {
    jg.S_PLineEnd();
    cn = 0;
  }
  const int32_t before = jg.t_MemN;
  WriteLineAttrs(jg, e.att, lgrp, lay, col, ltp, wid);
  if (jg.t_MemN != before) cn = 0;
  if (e.CrvNo > 0 && cn == 0) {
    jg.S_PLineStart();
    cn = e.CrvNo;
  }
  jg.S_Attr(e.att.Attr);
  jg.S_Line(e.x1, e.y1, e.x2, e.y2);
}

}  // namespace

void ExchangeWriter::S_EntLine(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                        int32_t wid) {
  const TJwwEntLine* e = At(EntLine, EntLineN, i);
  if (e == nullptr) return;
  WriteLineAttrs(*this, e->att, lgrp, lay, col, ltp, wid);
  S_Attr(e->att.Attr);
  S_Line(e->x1, e->y1, e->x2, e->y2);
}

void ExchangeWriter::S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t lgrp, int32_t lay,
                        int32_t col, int32_t ltp, int32_t wid) {
  const TJwwEntLine* e = At(EntLine, EntLineN, i);
  if (e == nullptr) return;
  WriteSegment(*this, *e, cn, lgrp, lay, col, ltp, wid);
  bool continues = false;
  if (e->CrvNo > 0 && j >= 0 && j + 1 < std::min(EntN, static_cast<int32_t>(EntNo.size()))) {
    const TJwwEntNo& next = EntNo[static_cast<size_t>(j + 1)];
    const TJwwEntLine* n = next.yn == kEntLine ? At(EntLine, EntLineN, next.no) : nullptr;
    continues = n != nullptr && n->CrvNo == e->CrvNo;
  }
  if (continues) return;
  if (cn > 0) S_PLineEnd();
  cn = 0;
}

void ExchangeWriter::S_EntCircle(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                          int32_t wid) {
  const TJwwEntCircle* e = At(EntCirc, EntCircN, i);
  if (e == nullptr) return;
  WriteLineAttrs(*this, e->att, lgrp, lay, col, ltp, wid);
  S_Attr(e->att.Attr);
  S_Circle(e->cx, e->cy, e->cr);
}

void ExchangeWriter::S_EntArc(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                       int32_t wid) {
  const TJwwEntArc* e = At(EntArc, EntArcN, i);
  if (e == nullptr) return;
  WriteLineAttrs(*this, e->att, lgrp, lay, col, ltp, wid);
  S_Attr(e->att.Attr);
  S_Arc(e->cx, e->cy, e->cr, e->sa, e->ea, e->he, e->ka);
}

void ExchangeWriter::S_EntTen(int32_t i, int32_t lgrp, int32_t lay, int32_t pcol, int32_t wid) {
  const TJwwEntPnt* e = At(EntPnt, EntPntN, i);
  if (e == nullptr) return;
  WritePointAttrs(*this, e->att, lgrp, lay, pcol, wid);
  S_Attr(e->att.Attr);
  S_Ten(e->px, e->py);
}

void ExchangeWriter::S_EntMark(int32_t i, int32_t lgrp, int32_t lay, int32_t pcol, int32_t wid) {
  const TJwwEntMark* e = At(EntMark, EntMarkN, i);
  if (e == nullptr) return;
  WritePointAttrs(*this, e->att, lgrp, lay, pcol, wid);
  S_Attr(e->att.Attr);
  S_Mark(e->px, e->py, e->bai, e->ang, e->cod);
}

void ExchangeWriter::S_EntText(int32_t i, int32_t lgrp, int32_t lay, int32_t tcol, int32_t tbase) {
  const TJwwEntText* e = At(EntText, EntTextN, i);
  if (e == nullptr) return;
  WriteLayer(*this, e->att, lgrp, lay);
  WriteTextAttrs(*this, *e, tcol, tbase);
  S_Attr(e->att.Attr);
  S_Text(e->no, e->x1, e->y1, e->x2, e->y2, e->st);
}

void ExchangeWriter::S_EntDim(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t ltp,
                       int32_t wid, int32_t tcol, int32_t tbase) {
  const TJwwEntDim* e = At(EntDim, EntDimN, i);
  if (e == nullptr) return;
  WriteLineAttrs(*this, e->att, lgrp, lay, col, ltp, wid);
  WriteTextAttrs(*this, e->txt, tcol, tbase);
  // The line's bits before "msg", the dimension's after the line: the
  // reader gives each to its record. The text can have no bits of its own
  // (the reader gives it the dimension's).
  S_Attr(e->lin.att.Attr);
  const TJwwEntLine& l = e->lin;
  const TJwwEntText& t = e->txt;
  DimLines(e->att.Attr, l.x1, l.y1, l.x2, l.y2, t.x1, t.y1, t.x2, t.y2, t.st);
}

void ExchangeWriter::S_EntSolid2(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol,
                          int32_t wid) {
  const TJwwEntSld2* e = At(EntSld2, EntSld2N, i);
  if (e == nullptr) return;
  WriteSolidAttrs(*this, e->att, e->Color, lgrp, lay, col, scol);
  WriteWidth(*this, e->att, wid);
  S_Attr(e->att.Attr);
  S_Solid2(e->x1, e->y1, e->x2, e->y2);
}

void ExchangeWriter::S_EntSolid3(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
  const TJwwEntSld3* e = At(EntSld3, EntSld3N, i);
  if (e == nullptr) return;
  WriteSolidAttrs(*this, e->att, e->Color, lgrp, lay, col, scol);
  S_Attr(e->att.Attr);
  S_Solid3(e->x1, e->y1, e->x2, e->y2, e->x3, e->y3);
}

void ExchangeWriter::S_EntSolid4(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
  const TJwwEntSld4* e = At(EntSld4, EntSld4N, i);
  if (e == nullptr) return;
  WriteSolidAttrs(*this, e->att, e->Color, lgrp, lay, col, scol);
  S_Attr(e->att.Attr);
  S_Solid4(e->x1, e->y1, e->x2, e->y2, e->x3, e->y3, e->x4, e->y4);
}

void ExchangeWriter::S_EntSolidC(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
  const TJwwEntSldC* e = At(EntSldC, EntSldCN, i);
  if (e == nullptr) return;
  WriteSolidAttrs(*this, e->att, e->Color, lgrp, lay, col, scol);
  S_Attr(e->att.Attr);
  S_SolidC(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->fl);
}

void ExchangeWriter::S_EntSolidD(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol,
                          int32_t wid) {
  const TJwwEntSldC* e = At(EntSldE, EntSldEN, i);
  if (e == nullptr) return;
  WriteSolidAttrs(*this, e->att, e->Color, lgrp, lay, col, scol);
  WriteWidth(*this, e->att, wid);
  S_Attr(e->att.Attr);
  S_SolidD(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->fl);
}

void ExchangeWriter::S_EntSolidO(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
  const TJwwEntSldD* e = At(EntSldO, EntSldON, i);
  if (e == nullptr) return;
  WriteSolidAttrs(*this, e->att, e->Color, lgrp, lay, col, scol);
  S_Attr(e->att.Attr);
  S_SolidO(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->ri);
}

void ExchangeWriter::S_EntSolidG(int32_t i, int32_t lgrp, int32_t lay, int32_t col, int32_t scol) {
  const TJwwEntSldD* e = At(EntSldG, EntSldGN, i);
  if (e == nullptr) return;
  WriteSolidAttrs(*this, e->att, e->Color, lgrp, lay, col, scol);
  S_Attr(e->att.Attr);
  S_SolidG(e->cx, e->cy, e->cr, e->he, e->ka, e->sa, e->da, e->ri);
}

namespace {

// Entry j of EntNo through its whole-entity writer; blocks are not written.
// With holdPolylines, lines of a polyline are left for a later pass.
void WriteEntry(ExchangeWriter& jg, int32_t j, int32_t& cn, const Overrides& o, bool holdPolylines) {
  const TJwwEntNo& k = jg.EntNo[static_cast<size_t>(j)];
  switch (k.yn) {
    case kEntLine: {
      const TJwwEntLine* e = At(jg.EntLine, jg.EntLineN, k.no);
      if (e == nullptr || (holdPolylines && e->CrvNo > 0)) return;
      jg.S_EntLine(k.no, j, cn, o.lgrp, o.lay, o.col, o.ltp, o.wid);
      return;
    }
    case kEntCirc: jg.S_EntCircle(k.no, o.lgrp, o.lay, o.col, o.ltp, o.wid); return;
    case kEntArc: jg.S_EntArc(k.no, o.lgrp, o.lay, o.col, o.ltp, o.wid); return;
    case kEntText: jg.S_EntText(k.no, o.lgrp, o.lay, o.tcol, o.tbase); return;
    case kEntPnt: jg.S_EntTen(k.no, o.lgrp, o.lay, o.col, o.wid); return;
    case kEntMark: jg.S_EntMark(k.no, o.lgrp, o.lay, o.col, o.wid); return;
    case kEntDim:
      jg.S_EntDim(k.no, o.lgrp, o.lay, o.col, o.ltp, o.wid, o.tcol, o.tbase);
      return;
    case kEntSld2: jg.S_EntSolid2(k.no, o.lgrp, o.lay, o.col, o.scol, o.wid); return;
    case kEntSld3: jg.S_EntSolid3(k.no, o.lgrp, o.lay, o.col, o.scol); return;
    case kEntSld4: jg.S_EntSolid4(k.no, o.lgrp, o.lay, o.col, o.scol); return;
    case kEntSldC: jg.S_EntSolidC(k.no, o.lgrp, o.lay, o.col, o.scol); return;
    case kEntSldE: jg.S_EntSolidD(k.no, o.lgrp, o.lay, o.col, o.scol, o.wid); return;
    case kEntSldO: jg.S_EntSolidO(k.no, o.lgrp, o.lay, o.col, o.scol); return;
    case kEntSldG: jg.S_EntSolidG(k.no, o.lgrp, o.lay, o.col, o.scol); return;
    default: return;  // blocks (and anything unknown) cannot be written
  }
}

// Room in t_Mem for the whole walk of n entities at the rate of its first
// `done` (and a tenth more): the lines then move, and touch fresh memory,
// once instead of at every doubling. Room never taken costs address space
// only; a walk that writes more grows on as before.
void ProjectOutput(ExchangeWriter& jg, int32_t done, int32_t n) {
  const double rate = static_cast<double>(n) / static_cast<double>(done) * 1.1;
  jg.t_Mem.reserve(static_cast<size_t>(static_cast<double>(jg.t_Mem.size()) * rate),
                   static_cast<size_t>(static_cast<double>(jg.t_Mem.CharCount()) * rate));
}

// The first walk of S_EntAll and S_EntAllp; false when Esc stopped it (the
// output is then discarded).
bool WalkEntities(ExchangeWriter& jg, const Overrides& o, bool holdPolylines) {
  if (jg.Zusun) jg.SendMem(u"bz");
  const int32_t n = std::min(jg.EntN, static_cast<int32_t>(jg.EntNo.size()));
  // A large drawing's rate is known well enough after a sixteenth of it.
  const int32_t probe = n >= 16000 ? n / 16 : -1;
  int32_t cn = 0;
  for (int32_t j = 0; j < n; ++j) {
    if (j % 100 == 0 && EscapePressed()) {
      jg.StopJwwGaibu();
      return false;
    }
    if (j == probe) ProjectOutput(jg, j, n);
    WriteEntry(jg, j, cn, o, holdPolylines);
  }
  if (cn > 0) jg.S_PLineEnd();
  return true;
}

}  // namespace

void ExchangeWriter::S_EntAll(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid,
                       int32_t tcol, int32_t tbase, int32_t scol) {
  WalkEntities(*this, Overrides{lgrp, lay, col, ltp, wid, tcol, tbase, scol}, false);
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

void ExchangeWriter::S_EntAllp(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp, int32_t wid,
                        int32_t tcol, int32_t tbase, int32_t scol) {
  if (WalkEntities(*this, Overrides{lgrp, lay, col, ltp, wid, tcol, tbase, scol}, true)) {
    // (CrvNo, line index) in EntNo order; a stable sort keeps that order
    // within each polyline.
    std::vector<std::pair<int32_t, int32_t>> segments;
    const int32_t n = std::min(EntN, static_cast<int32_t>(EntNo.size()));
    for (int32_t j = 0; j < n; ++j) {
      const TJwwEntNo& k = EntNo[static_cast<size_t>(j)];
      const TJwwEntLine* e = k.yn == kEntLine ? At(EntLine, EntLineN, k.no) : nullptr;
      if (e != nullptr && e->CrvNo > 0) segments.emplace_back(e->CrvNo, k.no);
    }
    std::stable_sort(segments.begin(), segments.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t s = 0; s < segments.size();) {
      if (EscapePressed()) {
        StopJwwGaibu();
        break;
      }
      int32_t cn = 0;
      const int32_t crv = segments[s].first;
      for (; s < segments.size() && segments[s].first == crv; ++s) {
        const TJwwEntLine& e = EntLine[static_cast<size_t>(segments[s].second)];
        WriteSegment(*this, e, cn, lgrp, lay, col, ltp, wid);
      }
      if (cn > 0) S_PLineEnd();
    }
  }
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

}  // namespace vilk
