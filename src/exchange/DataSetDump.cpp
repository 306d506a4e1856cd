/*
 * Writes a whole data set as text: first labelled lines for the single values and fixed tables,
 * then the lists, each with a heading line and one line per entry. Everything is appended to one
 * string in the order of the calls, so that order is the format. Reals are written in hexadecimal,
 * so two dumps can be compared as text without differences being lost to rounding.
 */
#include "exchange/DataSetDump.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

#include "util/Text.h"

namespace vilk {

namespace {

// Value methods put a space before what they write, while Word writes its text bare. A label
// therefore starts its line cleanly, and a separator inside a line has to bring its own space.
// Nearly all methods return the object for chaining; End returns nothing and closes the line.
class Dump {
 public:
  Dump& Real(double v) {
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that restore the exact value,
    // whatever the locale: 1.0 becomes 1p+0 and 0.5 becomes 1p-1. The longest finite double needs
    // well under 64 characters, so the result's error code is not looked at.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    out_ += ' ';
    out_.append(buf, r.ptr);
    return *this;
  }
  Dump& Int(int64_t v) {
    out_ += ' ';
    out_ += std::to_string(v);
    return *this;
  }
  Dump& Str(TextView t) {
    // The quotes keep an empty text visible as a pair of quotes, and show spaces at either end.
    out_ += " \"";
    out_ += ToUtf8(t);
    out_ += '"';
    return *this;
  }
  Dump& Word(std::string_view w) {
    out_ += w;
    return *this;
  }
  Dump& Attr(const TJwwEntAttr& a) {
    return Int(a.IPNo).Int(a.LGrp).Int(a.Lay).Int(a.Col).Int(a.Ltp).Int(a.Wid).Int(a.Attr);
  }
  Dump& Line(const TJwwEntLine& e) {
    return Attr(e.att).Int(e.CrvNo).Real(e.x1).Real(e.y1).Real(e.x2).Real(e.y2);
  }
  Dump& Txt(const TJwwEntText& e) {
    Attr(e.att).Int(e.no).Int(e.cc).Int(e.cn).Real(e.mw).Real(e.mh).Real(e.md);
    return Real(e.x1).Real(e.y1).Real(e.x2).Real(e.y2).Str(e.fo).Str(e.st);
  }
  void End() { out_ += '\n'; }

  // One line naming the list and its count field, then one line per entry.
  template <class Items, class Entry>
  void List(std::string_view name, const Items& list, int32_t count, Entry entry) {
    // Both the count field and the real length are written, so a disagreement shows up in the
    // dump. The loop follows the real length: a count of 2 over three entries prints 2 3 and then
    // three lines.
    Word(name).Int(count).Int(static_cast<int64_t>(list.size())).End();
    for (const auto& e : list) {
      entry(*this, e);
      End();
    }
  }

  const std::string& str() const { return out_; }

 private:
  std::string out_;
};

}  // namespace

std::string DumpDataSet(const TJGdata& jg) {
  Dump d;
  // Values carry no field names, so only their position on the line tells them apart. Adding or
  // moving a field changes every later position on that line.
  d.Word("header").Int(jg.MojiCode).Real(jg.Jikukaku).Str(jg.ZumenFile).Real(jg.ZumenXsize);
  d.Real(jg.ZumenYsize).Int(jg.Zusun).Real(jg.AreaX1).Real(jg.AreaY1).Real(jg.AreaX2);
  d.Real(jg.AreaY2).Int(jg.WidF).End();
  d.Word("scales");
  for (const double v : jg.LGrpScale) d.Real(v);
  d.End();
  d.Word("text kinds");
  for (const TMojisyu& k : jg.Mojisyu) d.Real(k.w).Real(k.h).Real(k.d).Int(k.c);
  d.End();
  d.Word("colours");
  for (const int32_t v : jg.RGB) d.Int(v);
  d.End();
  d.Word("current").Int(jg.CurLGrp).Int(jg.CurLay).Int(jg.CurCol).Int(jg.CurLtp).Int(jg.CurWid);
  d.Int(jg.CurMjs).Real(jg.CurMjsW).Real(jg.CurMjsH).Real(jg.CurMjsD).Int(jg.CurMjsC);
  d.Str(jg.CurFont).End();
  d.Word("state").Int(jg.w_FlgLGrp).Int(jg.w_FlgLay).Int(jg.w_FlgCol).Int(jg.w_FlgLtp);
  d.Int(jg.w_FlgWid).Int(jg.w_FlgMjs).Int(jg.w_FlgMbs).Int(jg.w_FlgFont).Int(jg.w_FlgPCol);
  d.Int(jg.w_FlgSCol).Int(jg.w_IPNo).Int(jg.w_LGrp).Int(jg.w_Lay).Int(jg.w_Col).Int(jg.w_Ltp);
  d.Int(jg.w_Wid).Int(jg.w_Mjs).Real(jg.w_MjsW).Real(jg.w_MjsH).Real(jg.w_MjsD).Int(jg.w_MjsC);
  d.Int(jg.w_Mbs).Str(jg.w_Font).Int(jg.w_Attr).Int(jg.w_CrvNo).Int(jg.w_CrvFl);
  d.Int(jg.w_DimFl).Int(jg.w_PtCol).Int(jg.w_SlCol).End();
  // Same layout as an EntLine entry, since both go through Line.
  d.Word("pending dimension line").Line(jg.EntSunLine).End();
  d.Word("writer").Int(jg.aCol).Int(jg.aSCol).End();

  const auto stat = [](Dump& o, int32_t v) { o.Int(v); };
  const auto name = [](Dump& o, TextView t) { o.Str(t); };
  // These four tables have no count field of their own here, so the literal stands in its place
  // and the length beside it shows whether the table has that size.
  d.List("LGrpStat", jg.LGrpStat, 16, stat);
  d.List("LGrpName", jg.LGrpName, 16, name);
  d.List("LayStat", jg.LayStat, 256, stat);
  d.List("LayName", jg.LayName, 256, name);
  d.List("IPoints", jg.IPoints, jg.IPointN, [](Dump& o, const TJwwIndPoint& p) {
    o.Int(p.flg).Real(p.x).Real(p.y).Int(p.sta);
  });
  d.List("EntNo", jg.EntNo, jg.EntN, [](Dump& o, const TJwwEntNo& k) { o.Int(k.yn).Int(k.no); });
  d.List("EntLine", jg.EntLine, jg.EntLineN, [](Dump& o, const TJwwEntLine& e) { o.Line(e); });
  d.List("EntCirc", jg.EntCirc, jg.EntCircN, [](Dump& o, const TJwwEntCircle& e) {
    o.Attr(e.att).Real(e.cx).Real(e.cy).Real(e.cr);
  });
  // The angles come before he and ka here, whereas the circular solids further down write he and
  // ka first. Positions therefore can't be carried over from one list to another.
  d.List("EntArc", jg.EntArc, jg.EntArcN, [](Dump& o, const TJwwEntArc& e) {
    o.Attr(e.att).Real(e.cx).Real(e.cy).Real(e.cr).Real(e.sa).Real(e.ea).Real(e.he).Real(e.ka);
  });
  d.List("EntText", jg.EntText, jg.EntTextN, [](Dump& o, const TJwwEntText& e) { o.Txt(e); });
  d.List("EntPnt", jg.EntPnt, jg.EntPntN,
         [](Dump& o, const TJwwEntPnt& e) { o.Attr(e.att).Real(e.px).Real(e.py); });
  d.List("EntMark", jg.EntMark, jg.EntMarkN, [](Dump& o, const TJwwEntMark& e) {
    o.Attr(e.att).Real(e.px).Real(e.py).Real(e.bai).Real(e.ang).Int(e.cod);
  });
  // A dimension holds a complete line and a complete text, each with attributes of its own, so the
  // line carries three attribute groups. The bars mark where each part begins.
  d.List("EntDim", jg.EntDim, jg.EntDimN, [](Dump& o, const TJwwEntDim& e) {
    o.Attr(e.att).Word(" |").Line(e.lin).Word(" |").Txt(e.txt);
  });
  d.List("EntBlk", jg.EntBlk, jg.EntBlkN, [](Dump& o, const TJwwEntBlk& e) {
    o.Attr(e.att).Real(e.px).Real(e.py).Str(e.nam);
  });
  d.List("EntSld2", jg.EntSld2, jg.EntSld2N, [](Dump& o, const TJwwEntSld2& e) {
    o.Attr(e.att).Int(e.Color).Real(e.x1).Real(e.y1).Real(e.x2).Real(e.y2);
  });
  d.List("EntSld3", jg.EntSld3, jg.EntSld3N, [](Dump& o, const TJwwEntSld3& e) {
    o.Attr(e.att).Int(e.Color).Real(e.x1).Real(e.y1).Real(e.x2).Real(e.y2).Real(e.x3).Real(e.y3);
  });
  d.List("EntSld4", jg.EntSld4, jg.EntSld4N, [](Dump& o, const TJwwEntSld4& e) {
    o.Attr(e.att).Int(e.Color).Real(e.x1).Real(e.y1).Real(e.x2).Real(e.y2).Real(e.x3).Real(e.y3);
    o.Real(e.x4).Real(e.y4);
  });
  // Two lists share this layout, as two others share ring, so an entry line alone doesn't say
  // which kind it is; only the heading above it does.
  const auto circular = [](Dump& o, const TJwwEntSldC& e) {
    o.Attr(e.att).Int(e.Color).Real(e.cx).Real(e.cy).Real(e.cr).Real(e.he).Real(e.ka).Real(e.sa);
    o.Real(e.da).Int(e.fl);
  };
  const auto ring = [](Dump& o, const TJwwEntSldD& e) {
    o.Attr(e.att).Int(e.Color).Real(e.cx).Real(e.cy).Real(e.cr).Real(e.he).Real(e.ka).Real(e.sa);
    o.Real(e.da).Real(e.ri);
  };
  d.List("EntSldC", jg.EntSldC, jg.EntSldCN, circular);
  d.List("EntSldE", jg.EntSldE, jg.EntSldEN, circular);
  d.List("EntSldO", jg.EntSldO, jg.EntSldON, ring);
  d.List("EntSldG", jg.EntSldG, jg.EntSldGN, ring);
  d.List("t_Mem", jg.t_Mem, jg.t_MemN, name);
  d.List("t_PLine", jg.t_PLine, jg.t_PLineN, [](Dump& o, const TJwwPLine& p) {
    o.Real(p.x1).Real(p.y1).Real(p.x2).Real(p.y2);
  });
  // str gives a reference into d, and the return value is copied from it before d is destroyed.
  return d.str();
}

}  // namespace vilk
