/*
 * Turns a writer's contents into strings that a test can compare, and fills a writer from lines.
 * Feed and ReadBack both go through ReadTempLine, one with UTF-8 literals and the other with the
 * output another writer holds in t_Mem. A round trip is therefore a walk that fills t_Mem, then
 * ReadBack into a second writer, then EntityViews on both. EntityViews follows EntNo and builds
 * one View per entity, with kind and layer first and the fields of that kind after them, so a
 * mismatch shows up as a differing key=value pair.
 */
#include "WriterTestSupport.h"

#include <map>

#include "util/MyFunc.h"

namespace vilk::test {

std::vector<std::string> Out(const ExchangeWriter& jg) {
  std::vector<std::string> out;
  for (const TextView s : jg.t_Mem) out.push_back(ToUtf8(s));
  return out;
}

void Feed(ExchangeWriter& jg, std::initializer_list<std::string_view> lines) {
  for (const std::string_view line : lines) jg.ReadTempLine(FromUtf8(line));
}

void ReadBack(const ExchangeWriter& jg, ExchangeWriter& back) {
  back.Mojisyu = jg.Mojisyu;
  for (const TextView s : jg.t_Mem) back.ReadTempLine(s);
}

namespace {

// Collects one line of space-separated key=value pairs. The setters return the object itself, so
// the order of the chained calls is the order of the fields in the line.
class View {
 public:
  View& Put(std::string_view key, double v) {
    s_ += ' ';
    s_ += key;
    s_ += '=';
    s_ += ToUtf8(RealToText(v));
    return *this;
  }
  View& Int(std::string_view key, int32_t v) {
    s_ += ' ';
    s_ += key;
    s_ += '=';
    s_ += std::to_string(v);
    return *this;
  }
  // The quotes keep an empty text or one with trailing blanks visible: an empty value prints as
  // st="".
  View& Str(std::string_view key, const Text& v) {
    s_ += ' ';
    s_ += key;
    s_ += "=\"";
    s_ += ToUtf8(v);
    s_ += '"';
    return *this;
  }
  View& Name(std::string_view name) {
    s_ += name;
    return *this;
  }
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

void Layer(View& v, const TJwwEntAttr& a, int32_t bits) {
  v.Int("lg", a.LGrp).Int("ly", a.Lay).Int("z", bits);
}

// The key comes first because the names after it repeat: with "lin" the block reads " lin ip=0
// lg=0 ly=0 ...", which tells the line's attributes from those under "att" or "txt". Name adds no
// space of its own, hence the separate one.
void FullAttr(View& v, std::string_view key, const TJwwEntAttr& a) {
  v.Name(" ").Name(key).Int("ip", a.IPNo).Int("lg", a.LGrp).Int("ly", a.Lay).Int("c", a.Col)
      .Int("lt", a.Ltp).Int("w", a.Wid).Int("z", a.Attr);
}

// Serves plain texts and the text inside a dimension. Of the text's attributes only the colour is
// printed here; layer and bits come from Layer or, in the full view, from FullAttr.
void TextFields(View& v, const TJwwEntText& t) {
  v.Int("c", t.att.Col).Int("no", t.no).Int("cc", t.cc).Int("cn", t.cn).Put("mw", t.mw)
      .Put("mh", t.mh).Put("md", t.md).Put("x1", t.x1).Put("y1", t.y1).Put("x2", t.x2)
      .Put("y2", t.y2).Str("fo", t.fo).Str("st", t.st);
}

// The record's own colour counts only when the colour number is 10. With Color 255, number 10
// prints "c=10 rgb=255" but number 3 prints just "c=3", so a leftover Color does not make two
// solids differ.
void SolidColour(View& v, const TJwwEntAttr& a, int32_t colour) {
  v.Int("c", a.Col);
  if (a.Col == 10) v.Int("rgb", colour);
}

}  // namespace

std::vector<std::string> EntityViews(const ExchangeWriter& jg, bool full) {
  std::vector<std::string> out;
  std::map<int32_t, int32_t> crv;  // CrvNo -> number by first appearance
  for (const TJwwEntNo& k : jg.EntNo) {
    // k.no counts within the array of its kind, not within EntNo, so i may only index the array
    // that k.yn selects.
    const auto i = static_cast<size_t>(k.no);
    View v;
    const TJwwEntAttr* a = jg.EntAttr(k.yn, k.no);
    // Skipped entries add no line, so a position in the result can be lower than the entity's
    // position in EntNo.
    if (a == nullptr || k.yn == kEntBlk) continue;
    const int32_t bits = a->Attr;
    v.Name("kind" + std::to_string(k.yn));
    Layer(v, *a, bits);
    if (full) FullAttr(v, "att", *a);
    switch (k.yn) {
      case kEntLine: {
        const TJwwEntLine& e = jg.EntLine[i];
        int32_t no = 0;
        // emplace keeps an existing number and otherwise stores the map's size plus one, so CrvNo
        // 7, 7, 3 print as 1, 1, 2. Two data sets that number their polylines differently still
        // compare equal. A line outside any polyline prints 0.
        if (e.CrvNo > 0) no = crv.emplace(e.CrvNo, static_cast<int32_t>(crv.size()) + 1).first->second;
        v.Int("c", a->Col).Int("lt", a->Ltp).Int("w", a->Wid).Int("crv", no).Put("x1", e.x1)
            .Put("y1", e.y1).Put("x2", e.x2).Put("y2", e.y2);
        break;
      }
      case kEntCirc: {
        const TJwwEntCircle& e = jg.EntCirc[i];
        v.Int("c", a->Col).Int("lt", a->Ltp).Int("w", a->Wid).Put("cx", e.cx).Put("cy", e.cy)
            .Put("r", e.cr);
        break;
      }
      case kEntArc: {
        const TJwwEntArc& e = jg.EntArc[i];
        v.Int("c", a->Col).Int("lt", a->Ltp).Int("w", a->Wid).Put("cx", e.cx).Put("cy", e.cy)
            .Put("r", e.cr).Put("sa", e.sa).Put("ea", e.ea).Put("he", e.he).Put("ka", e.ka);
        break;
      }
      case kEntText: TextFields(v, jg.EntText[i]); break;
      case kEntPnt: {
        const TJwwEntPnt& e = jg.EntPnt[i];
        // The line type is left out for points and marks; it shows only in the att block of the
        // full view.
        v.Int("c", a->Col).Int("w", a->Wid).Put("x", e.px).Put("y", e.py);
        break;
      }
      case kEntMark: {
        const TJwwEntMark& e = jg.EntMark[i];
        v.Int("c", a->Col).Int("w", a->Wid).Put("x", e.px).Put("y", e.py).Put("bai", e.bai)
            .Put("ang", e.ang).Int("cod", e.cod);
        break;
      }
      case kEntDim: {
        const TJwwEntDim& e = jg.EntDim[i];
        // The dimension's own bits are already printed as z, so the bits of its line get the
        // separate key lz.
        v.Int("c", a->Col).Int("lt", a->Ltp).Int("w", a->Wid).Int("lz", e.lin.att.Attr)
            .Put("lx1", e.lin.x1)
            .Put("ly1", e.lin.y1).Put("lx2", e.lin.x2).Put("ly2", e.lin.y2);
        TextFields(v, e.txt);
        if (full) {
          FullAttr(v, "lin", e.lin.att);
          FullAttr(v, "txt", e.txt.att);
        }
        break;
      }
      case kEntSld2: {
        const TJwwEntSld2& e = jg.EntSld2[i];
        SolidColour(v, *a, e.Color);
        v.Int("w", a->Wid).Put("x1", e.x1).Put("y1", e.y1).Put("x2", e.x2).Put("y2", e.y2);
        break;
      }
      case kEntSld3: {
        const TJwwEntSld3& e = jg.EntSld3[i];
        SolidColour(v, *a, e.Color);
        v.Put("x1", e.x1).Put("y1", e.y1).Put("x2", e.x2).Put("y2", e.y2).Put("x3", e.x3)
            .Put("y3", e.y3);
        break;
      }
      case kEntSld4: {
        const TJwwEntSld4& e = jg.EntSld4[i];
        SolidColour(v, *a, e.Color);
        v.Put("x1", e.x1).Put("y1", e.y1).Put("x2", e.x2).Put("y2", e.y2).Put("x3", e.x3)
            .Put("y3", e.y3).Put("x4", e.x4).Put("y4", e.y4);
        break;
      }
      case kEntSldC:
      case kEntSldE: {
        // Both kinds are read as the same record type, so one case covers them; k.yn picks the
        // array, and only kEntSldE prints a width.
        const TJwwEntSldC& e = k.yn == kEntSldC ? jg.EntSldC[i] : jg.EntSldE[i];
        SolidColour(v, *a, e.Color);
        if (k.yn == kEntSldE) v.Int("w", a->Wid);
        v.Put("cx", e.cx).Put("cy", e.cy).Put("r", e.cr).Put("he", e.he).Put("ka", e.ka)
            .Put("sa", e.sa).Put("da", e.da).Int("fl", e.fl);
        break;
      }
      case kEntSldO:
      case kEntSldG: {
        const TJwwEntSldD& e = k.yn == kEntSldO ? jg.EntSldO[i] : jg.EntSldG[i];
        SolidColour(v, *a, e.Color);
        v.Put("cx", e.cx).Put("cy", e.cy).Put("r", e.cr).Put("he", e.he).Put("ka", e.ka)
            .Put("sa", e.sa).Put("da", e.da).Put("ri", e.ri);
        break;
      }
      // A kind without a case still yields a line with its kind and layer fields.
      default: break;
    }
    out.push_back(v.str());
  }
  return out;
}

}  // namespace vilk::test
