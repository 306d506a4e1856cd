// Round trip: read an exchange file, write all its entities with
// S_EntAllp, read the result back. "The same" means:
// - the same entities, except blocks (the writer has no line for them) and
//   the degenerate geometry the writer drops;
// - in S_EntAllp's order: every entity but polyline segments in file
//   order, then the polylines in increasing number, each segment in file
//   order; polylines keep their segments together (numbers compared after
//   renumbering by first appearance);
// - reals equal after the writer's 15-digit form (compared as printed by
//   RealToText, which gives back the same 15 digits);
// - the attributes the format carries for each kind (see EntityViews),
//   after the writer's documented normalisations: attribute bit 8 only
//   without 16 (a dimension's bits and its line's together), marker codes
//   and sizes, widths, the blank dimension text, a text kind outside 0..10
//   and the font "<>" (the host's), and texts in CP932 ("?" for what it
//   cannot hold) unless the file read was UTF-8;
// - read back with the host's own text-kind table (the writer writes no
//   header).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "WriterTestSupport.h"
#include "exchange/WriterRules.h"
#include "platform/Platform.h"
#include "support/TestSupport.h"
#include "util/MyFunc.h"

namespace vilk {
namespace {

namespace fs = std::filesystem;
namespace w = writer;

template <class T>
void Put(ExchangeWriter& to, int32_t kind, std::vector<T>& list, int32_t& count, T e) {
  to.EntNo.push_back(TJwwEntNo{kind, count});
  list.push_back(std::move(e));
  count = static_cast<int32_t>(list.size());
  to.EntN = static_cast<int32_t>(to.EntNo.size());
}

// A text as written by S_EntText / S_EntDim and read back.
void ExpectText(const ExchangeWriter& from, TJwwEntText& t) {
  if (t.cn < 0 || t.cn > 10) {
    const w::TextKindValue v = w::ResolveTextKind(from, t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
    t.cn = v.mjs;
    if (v.mjs >= 1 && v.mjs <= 10) {
      const TMojisyu& k = from.Mojisyu[static_cast<size_t>(v.mjs)];
      t.mw = k.w;
      t.mh = k.h;
      t.md = k.d;
      t.att.Col = k.c;
    } else if (v.mjs == 0) {
      t.mw = v.mw;
      t.mh = v.mh;
      t.md = v.md;
      t.att.Col = v.col;
    }
  }
  if (t.fo.empty() || t.fo == u"<>") t.fo = from.CurFont;
  if (!from.MojiCode) {
    t.fo = platform::DecodeAnsi(platform::EncodeAnsi(t.fo));
    t.st = platform::DecodeAnsi(platform::EncodeAnsi(t.st));
  }
}

// The entities of `from` as the writer promises to hand them back.
void Expected(const ExchangeWriter& from, ExchangeWriter& to) {
  const auto attr = [&from](TJwwEntAttr a) {
    a.Attr = w::AttrBits(a.Attr);
    if (from.WidF) a.Wid = w::Width(a.Wid, from.CurWid);
    return a;
  };
  std::vector<TJwwEntNo> order;
  std::vector<TJwwEntNo> polylines;
  for (const TJwwEntNo& k : from.EntNo) {
    const bool segment = k.yn == kEntLine && from.EntLine[static_cast<size_t>(k.no)].CrvNo > 0;
    (segment ? polylines : order).push_back(k);
  }
  std::stable_sort(polylines.begin(), polylines.end(), [&from](TJwwEntNo a, TJwwEntNo b) {
    return from.EntLine[static_cast<size_t>(a.no)].CrvNo <
           from.EntLine[static_cast<size_t>(b.no)].CrvNo;
  });
  order.insert(order.end(), polylines.begin(), polylines.end());

  for (const TJwwEntNo& k : order) {
    const auto i = static_cast<size_t>(k.no);
    switch (k.yn) {
      case kEntLine: {
        TJwwEntLine e = from.EntLine[i];
        e.att = attr(e.att);
        if (!w::Coincide(e.x1, e.y1, e.x2, e.y2)) Put(to, k.yn, to.EntLine, to.EntLineN, e);
        break;
      }
      case kEntCirc: {
        TJwwEntCircle e = from.EntCirc[i];
        e.att = attr(e.att);
        if (e.cr > w::kZero) Put(to, k.yn, to.EntCirc, to.EntCircN, e);
        break;
      }
      case kEntArc: {
        TJwwEntArc e = from.EntArc[i];
        e.att = attr(e.att);
        if (e.cr > w::kZero && !w::IsZero(e.he)) Put(to, k.yn, to.EntArc, to.EntArcN, e);
        break;
      }
      case kEntText: {
        TJwwEntText e = from.EntText[i];
        e.att = attr(e.att);
        ExpectText(from, e);
        if (!w::TextDegenerate(e.x2, e.y2, e.st)) Put(to, k.yn, to.EntText, to.EntTextN, e);
        break;
      }
      case kEntPnt: {
        TJwwEntPnt e = from.EntPnt[i];
        e.att = attr(e.att);
        Put(to, k.yn, to.EntPnt, to.EntPntN, e);
        break;
      }
      case kEntMark: {
        TJwwEntMark e = from.EntMark[i];
        e.att = attr(e.att);
        e.bai = w::MarkSize(e.bai);
        e.cod = w::MarkCode(e.cod);
        Put(to, k.yn, to.EntMark, to.EntMarkN, e);
        break;
      }
      case kEntDim: {
        TJwwEntDim e = from.EntDim[i];
        e.att = attr(e.att);
        e.lin.att.Attr = w::AttrBits(e.lin.att.Attr);
        e.txt.st = w::DimText(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.st);
        ExpectText(from, e.txt);
        const bool zero = w::IsZero(e.txt.x2) && w::IsZero(e.txt.y2);
        if (!w::Coincide(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2) && !zero) {
          Put(to, k.yn, to.EntDim, to.EntDimN, e);
        }
        break;
      }
      case kEntSld2: {
        TJwwEntSld2 e = from.EntSld2[i];
        e.att = attr(e.att);
        // A solid's own colour outside 0 to 16777215 is written as 0.
        e.Color = w::SolidColour(e.Color);
        if (!w::Coincide(e.x1, e.y1, e.x2, e.y2)) Put(to, k.yn, to.EntSld2, to.EntSld2N, e);
        break;
      }
      case kEntSld3: {
        TJwwEntSld3 e = from.EntSld3[i];
        e.att = attr(e.att);
        e.Color = w::SolidColour(e.Color);
        if (!w::Solid3Degenerate(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3)) {
          Put(to, k.yn, to.EntSld3, to.EntSld3N, e);
        }
        break;
      }
      case kEntSld4: {
        // Read four-corner solids have no corners within 1e-12; the writer's
        // 1e-10 reduction is tested on its own.
        TJwwEntSld4 e = from.EntSld4[i];
        e.att = attr(e.att);
        e.Color = w::SolidColour(e.Color);
        Put(to, k.yn, to.EntSld4, to.EntSld4N, e);
        break;
      }
      case kEntSldC:
      case kEntSldE: {
        TJwwEntSldC e = k.yn == kEntSldC ? from.EntSldC[i] : from.EntSldE[i];
        e.att = attr(e.att);
        e.Color = w::SolidColour(e.Color);
        const bool code = k.yn == kEntSldC ? w::CircSolidCodeOk(e.fl) : w::EllSolidCodeOk(e.fl);
        if (e.cr <= w::kZero || w::IsZero(e.he) || !code) break;
        if (k.yn == kEntSldC) {
          Put(to, k.yn, to.EntSldC, to.EntSldCN, e);
        } else {
          Put(to, k.yn, to.EntSldE, to.EntSldEN, e);
        }
        break;
      }
      case kEntSldO:
      case kEntSldG: {
        TJwwEntSldD e = k.yn == kEntSldO ? from.EntSldO[i] : from.EntSldG[i];
        e.att = attr(e.att);
        e.Color = w::SolidColour(e.Color);
        if (!w::RingOk(e.cr, e.he, e.ri)) break;
        if (k.yn == kEntSldO) {
          Put(to, k.yn, to.EntSldO, to.EntSldON, e);
        } else {
          Put(to, k.yn, to.EntSldG, to.EntSldGN, e);
        }
        break;
      }
      default: break;  // blocks
    }
  }
}

// Writes every entity of `jg` through a file and reads it back.
void CheckRoundTrip(ExchangeWriter& jg, const std::string& name) {
  ExchangeWriter expected;
  Expected(jg, expected);
  test::TempDir dir;
  const fs::path fn = dir.path() / "JWC_TEMP.TXT";
  jg.S_Init();
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  ASSERT_TRUE(jg.SaveTempFile(fn)) << name;
  ExchangeWriter back;
  back.Mojisyu = jg.Mojisyu;
  ASSERT_TRUE(back.OpenTempFile(fn)) << name;
  EXPECT_EQ(back.MojiCode, jg.MojiCode) << name;
  EXPECT_EQ(back.Zusun, jg.Zusun) << name;
  EXPECT_EQ(back.EntBlkN, 0) << name;
  const std::vector<std::string> want = test::EntityViews(expected, false);
  const std::vector<std::string> got = test::EntityViews(back, false);
  ASSERT_EQ(got.size(), want.size()) << name;
  for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k]) << name << " #" << k;
}

bool IsExchangeFile(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
    return static_cast<char>(std::tolower(c));
  });
  return ext == ".txt";
}

// Every example drawing and every exchange fixture of the source tree.
std::vector<fs::path> ExchangeFiles() {
  std::vector<fs::path> files;
  const fs::path examples = test::SourcePath("examples");
  if (fs::is_directory(examples)) {
    for (const auto& d : fs::directory_iterator(examples)) {
      if (fs::is_regular_file(d.path() / "JWC_TEMP.TXT")) files.push_back(d.path() / "JWC_TEMP.TXT");
    }
  }
  for (const char* root : {"tests/fixtures", "tests/exchange_writer/fixtures"}) {
    const fs::path dir = test::SourcePath(root);
    if (!fs::is_directory(dir)) continue;
    for (const auto& f : fs::recursive_directory_iterator(dir)) {
      if (f.is_regular_file() && IsExchangeFile(f.path())) files.push_back(f.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(WriterRoundTrip, EveryExampleAndFixture) {
  const std::vector<fs::path> files = ExchangeFiles();
  ASSERT_FALSE(files.empty());
  int32_t entities = 0;
  for (const fs::path& f : files) {
    ExchangeWriter jg;
    ASSERT_TRUE(jg.OpenTempFile(f)) << f;
    entities += jg.EntN;
    CheckRoundTrip(jg, f.string());
  }
  EXPECT_GT(entities, 0);
}

// The rich fixture really holds what the round trip is meant to cover.
TEST(WriterRoundTrip, RichFixtureCoversEveryKind) {
  ExchangeWriter jg;
  ASSERT_TRUE(jg.OpenTempFile(test::SourcePath("tests/exchange_writer/fixtures/all_kinds.txt")));
  EXPECT_TRUE(jg.MojiCode);
  EXPECT_TRUE(jg.WidF);
  for (const int32_t n : {jg.EntLineN, jg.EntCircN, jg.EntArcN, jg.EntTextN, jg.EntPntN,
                          jg.EntMarkN, jg.EntDimN, jg.EntBlkN, jg.EntSld2N, jg.EntSld3N,
                          jg.EntSld4N, jg.EntSldCN, jg.EntSldEN, jg.EntSldON, jg.EntSldGN}) {
    EXPECT_GT(n, 0);
  }
}

// Polylines between other entities, past the Esc check positions.
TEST(WriterRoundTrip, LargeGeneratedDrawing) {
  ExchangeWriter jg;
  jg.ReadTempLine(u"lw1");
  for (int32_t k = 0; k < 300; ++k) {
    const Text n = IntToText(k);
    jg.ReadTempLine(u"lc" + IntToText(k % 9 + 1));
    if (k % 3 == 0) jg.ReadTempLine(u"pl");
    jg.ReadTempLine(n + u" 0 " + n + u".5 1");
    jg.ReadTempLine(n + u".5 1 " + n + u" 2");
    if (k % 3 == 0) jg.ReadTempLine(u"#");
    if (k % 7 == 0) jg.ReadTempLine(u"z" + IntToText(k % 5 + 1));
    jg.ReadTempLine(u"ci " + n + u" 0 0.25");
  }
  CheckRoundTrip(jg, "generated");
}

}  // namespace
}  // namespace vilk
