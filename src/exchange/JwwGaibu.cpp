// Lifecycle and shared operations of the exchange data set.
#include "exchange/JwwGaibu.h"

#include <algorithm>

#include "util/MyFunc.h"

namespace vilk {

namespace {

constexpr size_t kGrowBlock = 1000;

template <class T>
void Release(std::vector<T>& list) {
  std::vector<T>().swap(list);
}

}  // namespace

TJGdata::TJGdata() {
  DataInit();
}

TJGdata::~TJGdata() {
  DataFree();
}

void TJGdata::DataInit() {
  MojiCode = false;
  Jikukaku = 0.0;
  ZumenFile.clear();
  LGrpScale.fill(1.0);
  ZumenXsize = 1189.0;
  ZumenYsize = 841.0;
  for (size_t k = 1; k <= 10; ++k) Mojisyu[k] = TMojisyu{3.0, 3.0, 0.0, 2};
  Zusun = false;
  AreaX1 = AreaY1 = AreaX2 = AreaY2 = 0.0;
  CurLGrp = 0;
  CurLay = 0;
  CurCol = 1;
  CurLtp = 1;
  CurWid = 0;
  CurMjs = 1;
  CurMjsW = 2.0;
  CurMjsH = 2.0;
  CurMjsD = 0.0;
  CurMjsC = 1;
  CurFont.clear();
  IPoints.assign(100, TJwwIndPoint{});
  IPointN = 0;
  WidF = false;
  LGrpStat.assign(16, 0);
  LGrpName.assign(16, Text());
  LayStat.assign(256, 0);
  LayName.assign(256, Text());

  // The attribute state starts as a writer's does; S_Init leaves the
  // per-entity state and the modes alone, so those are set here.
  S_Init();
  w_IPNo = 0;
  w_Attr = 0;
  w_CrvNo = 0;
  w_CrvFl = false;
  w_DimFl = false;

  EntSunLine = TJwwEntLine{};
  EntSunLine.att = TJwwEntAttr{0, 0, 0, 1, 1, 0, 0};
  EntSunLine.x2 = 1.0;

  EntN = 0;
  EntNo.clear();
  EntLineN = EntCircN = EntArcN = EntTextN = EntPntN = EntMarkN = EntDimN = EntBlkN = 0;
  EntSld2N = EntSld3N = EntSld4N = EntSldCN = EntSldEN = EntSldON = EntSldGN = 0;
  EntLine.clear();
  EntCirc.clear();
  EntArc.clear();
  EntText.clear();
  EntPnt.clear();
  EntMark.clear();
  EntDim.clear();
  EntBlk.clear();
  EntSld2.clear();
  EntSld3.clear();
  EntSld4.clear();
  EntSldC.clear();
  EntSldE.clear();
  EntSldO.clear();
  EntSldG.clear();
  t_MemN = 0;
  t_Mem.clear();
  t_PLineN = 0;
  t_PLine.clear();
  aCol = 0;
  aSCol = 0;
}

void TJGdata::DataFree() {
  Release(LGrpStat);
  Release(LGrpName);
  Release(LayStat);
  Release(LayName);
  Release(IPoints);
  Release(EntNo);
  Release(EntLine);
  Release(EntCirc);
  Release(EntArc);
  Release(EntText);
  Release(EntPnt);
  Release(EntMark);
  Release(EntDim);
  Release(EntBlk);
  Release(EntSld2);
  Release(EntSld3);
  Release(EntSld4);
  Release(EntSldC);
  Release(EntSldE);
  Release(EntSldO);
  Release(EntSldG);
  t_Mem.Release();
  Release(t_PLine);
  // The counts follow the lists, so that a count never promises entries
  // that are gone.
  EntN = 0;
  EntLineN = EntCircN = EntArcN = EntTextN = EntPntN = EntMarkN = EntDimN = EntBlkN = 0;
  EntSld2N = EntSld3N = EntSld4N = EntSldCN = EntSldEN = EntSldON = EntSldGN = 0;
  t_MemN = 0;
  t_PLineN = 0;
}

size_t TJGdata::GrownCapacity(size_t size) const {
  // Lists grow by whole blocks of 1000 entries, never one entry at a time,
  // and at least by a quarter: adding one block at a time would move every
  // entry again each 1000 entities, which makes reading a file of a few
  // hundred thousand entities quadratic.
  const auto RoundUp = [](size_t c) { return (c + kGrowBlock - 1) / kGrowBlock * kGrowBlock; };
  if (r_Total == 0 || r_Left >= r_Total || size == 0)
    return RoundUp(std::max(size * 2, kGrowBlock));
  // While a file is read, a list heads for its size at this rate through
  // the file (plus a little): going there at once saves moving the entries,
  // and touching fresh memory, again and again. Reserved but untouched
  // entries cost address space only, so up to sixteen times the present
  // size, in case this kind of entity stops here, no more than the
  // rest of the file can hold (no entity line is shorter than 7 bytes), and
  // at least a quarter more, so that growth stays geometric.
  const double n = static_cast<double>(size);
  const double rate = static_cast<double>(r_Total) / static_cast<double>(r_Total - r_Left);
  double projected = n * rate * 1.02;
  projected = std::min(projected, 16.0 * n);
  projected = std::min(projected, n + static_cast<double>(r_Left) / 7.0);
  projected = std::max(projected, 1.25 * n);
  return RoundUp(std::max(static_cast<size_t>(projected), kGrowBlock));
}

void TJGdata::SetEntAttr(TJwwEntAttr& at) const {
  at.IPNo = w_IPNo;
  at.LGrp = w_LGrp;
  at.Lay = w_Lay;
  at.Col = w_Col;
  at.Ltp = w_Ltp;
  at.Wid = w_Wid;
  at.Attr = w_Attr;
}

void TJGdata::CopyEntAttr(TJwwEntAttr& a1, const TJwwEntAttr& a2) {
  a1 = a2;
}

int32_t TJGdata::GetColorItems(int32_t col) const {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return col + 91;
}

int32_t TJGdata::GetLtypeItems(int32_t ltp) const {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;
  return ltp + 12;
}

int32_t TJGdata::GetColorDisp(int32_t col) {
  struct Entry {
    int32_t r, g, b;
  };
  static constexpr Entry kLow[10] = {{0, 0, 0},     {0, 192, 192},  {0, 0, 0},   {0, 192, 0},
                                     {192, 192, 0}, {192, 0, 192},  {0, 0, 255}, {0, 128, 128},
                                     {255, 0, 128}, {255, 128, 255}};
  static constexpr Entry kHigh[16] = {
      {0, 0, 0},     {255, 0, 0},    {0, 255, 0},     {0, 0, 255},
      {255, 255, 0}, {255, 0, 255},  {0, 255, 255},   {0, 0, 0},
      {192, 0, 128}, {192, 128, 64}, {255, 128, 0},   {128, 192, 128},
      {0, 128, 255}, {128, 64, 255}, {192, 192, 192}, {128, 128, 128}};
  if (col >= 1 && col <= 9) {
    const Entry& e = kLow[col];
    return MakeRGB(e.r, e.g, e.b);
  }
  if (col >= 101 && col <= 116) {
    const Entry& e = kHigh[col - 101];
    return MakeRGB(e.r, e.g, e.b);
  }
  return 0;
}

int32_t TJGdata::RGBAt(int32_t col) const {
  if (col < 1 || col > 356) return 0;
  return RGB[static_cast<size_t>(col)];
}

void TJGdata::S_Init() {
  w_FlgLGrp = w_FlgLay = w_FlgCol = w_FlgLtp = w_FlgWid = true;
  w_FlgMjs = w_FlgMbs = w_FlgFont = w_FlgPCol = w_FlgSCol = true;
  w_LGrp = 0;
  w_Lay = 0;
  w_Col = 1;
  w_Ltp = 1;
  w_Wid = 0;
  w_Mjs = 1;
  w_MjsW = 2.0;
  w_MjsH = 2.0;
  w_MjsD = 0.0;
  w_MjsC = 1;
  w_Mbs = 0;
  w_Font = u"<ＭＳ ゴシック>";
  w_PtCol = 1;
  w_SlCol = 0;
}

const TJwwEntAttr* TJGdata::EntAttr(int32_t yn, int32_t no) const {
  if (no < 0) return nullptr;
  const auto at = [no](const auto& list) -> const TJwwEntAttr* {
    return static_cast<size_t>(no) < list.size() ? &list[static_cast<size_t>(no)].att : nullptr;
  };
  switch (yn) {
    case kEntLine:
      return at(EntLine);
    case kEntCirc:
      return at(EntCirc);
    case kEntArc:
      return at(EntArc);
    case kEntText:
      return at(EntText);
    case kEntPnt:
      return at(EntPnt);
    case kEntMark:
      return at(EntMark);
    case kEntDim:
      return at(EntDim);
    case kEntBlk:
      return at(EntBlk);
    case kEntSld2:
      return at(EntSld2);
    case kEntSld3:
      return at(EntSld3);
    case kEntSld4:
      return at(EntSld4);
    case kEntSldC:
      return at(EntSldC);
    case kEntSldE:
      return at(EntSldE);
    case kEntSldO:
      return at(EntSldO);
    case kEntSldG:
      return at(EntSldG);
    default:
      return nullptr;
  }
}

}  // namespace vilk
