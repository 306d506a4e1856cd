#pragma once
// A large exchange file as the CAD host hands it over: the drawing of
// GenerateDrawing (walls with code texts at both ends, slabs, columns,
// beams, an elevation layer) plus room names, written in the host's form
// (CP932, CR LF): header lines, every layer group and layer named (many with
// "#lv" and "#lh" levels, in Japanese), then the entities with their
// attribute lines as the writer side writes them.
#include <cstdint>
#include <string>

#include "exchange/Writer.h"
#include "support/GenerateDrawing.h"
#include "util/MyFunc.h"
#include "util/TextFile.h"

namespace vilk::gen {

// Same entities and seed, same bytes. The file holds at least `entities`
// entities (the drawing's, then one room name for every 50 of them).
inline std::string GenerateExchangeFile(int32_t entities, uint64_t seed = 1) {
  ExchangeWriter jg;
  GenerateDrawing(jg, entities, seed);
  jg.CurFont = u"ＭＳ ゴシック";

  // Names for every group and layer the drawing left unnamed.
  static const char16_t* const kLayers[16] = {
      u"通り芯", u"#lh2400,壁", u"床", u"柱",     u"梁",     u"#lv-300,基礎", u"寸法", u"文字",
      u"南立面", u"屋根",       u"外構", u"植栽", u"#lv900,腰壁", u"設備",     u"家具", u"補助"};
  for (int32_t g = 0; g < 16; ++g) {
    Text& group = jg.LGrpName[static_cast<size_t>(g)];
    if (group.empty()) group = u"#lv" + IntToText(g * 2700) + u"," + IntToText(g + 1) + u"階";
    for (int32_t l = 0; l < 16; ++l) {
      Text& layer = jg.LayName[static_cast<size_t>(g * 16 + l)];
      if (layer.empty()) layer = kLayers[l];
    }
  }

  // Room names: not code texts, but most drawings have them.
  static const char16_t* const kRooms[] = {u"居間", u"食堂", u"台所", u"和室 6帖", u"寝室",
                                           u"洋室(1)", u"浴室", u"玄関", u"廊下", u"収納"};
  Rng rng{seed * 0x2545F4914F6CDD1Dull + 7};
  const int32_t rooms = jg.EntN / 50 + 1;
  for (int32_t k = 0; k < rooms; ++k) {
    const Attr a{rng.Below(2), 7, 2, 1};
    const double x = rng.Below(400) * 0.5, y = rng.Below(400) * 0.5;
    TextAt(jg, a, 0, x, y, kRooms[rng.Below(10)]);
    TJwwEntText& t = jg.EntText.back();
    t.cn = 4;
    t.fo = jg.CurFont;
  }

  jg.S_Init();
  jg.SendMem(u"file=C:\\jww\\work\\ベンチマーク住宅.jww");
  jg.SendMem(u"hk 0");
  jg.SendMem(u"hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100");
  jg.SendMem(u"hzs 420 297");
  jg.SendMem(u"hcw 2 2.5 3 4 5 6 7 8 10 14");
  jg.SendMem(u"hch 2 2.5 3 4 5 6 7 8 10 14");
  jg.SendMem(u"hcd 0 0 0.5 0.5 0.5 1 1 1 1 1");
  jg.SendMem(u"hcc 2 2 2 2 2 2 2 2 2 2");
  jg.SendMem(u"hrgb 12632064 4210752 49152 49344 12583104 16711680 8421376 8388863 16744703");
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  for (int32_t g = 0; g < 16; ++g) {
    jg.SendMem(Text(u"lg") + kHex[g] + u" 2");
    jg.SendMem(u"lgn" + jg.LGrpName[static_cast<size_t>(g)]);
    for (int32_t l = 0; l < 16; ++l) {
      jg.SendMem(Text(u"ly") + kHex[l] + u" 2");
      jg.SendMem(u"lyn" + jg.LayName[static_cast<size_t>(g * 16 + l)]);
    }
  }
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  return EncodeTextList(jg.t_Mem, false);
}

}  // namespace vilk::gen
