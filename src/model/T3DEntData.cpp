#include "model/T3DEntData.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

namespace vilk {

namespace {

constexpr int32_t kGrowStep = 1000;

// Makes v long enough to hold `count` elements. It grows to the smallest
// multiple of kGrowStep not below count, which is exactly the step rule
// (length count + 999 whenever count reaches 1, 1001, 2001 ...) for a store
// filled by appends from empty; testing the length instead of the count's
// remainder also keeps a store written after DataFree inside its arrays.
// The chunks never hold room past the step above `limit` (the item
// budget), so a model that fills its budget does not hold room for more.
// Returns false when memory runs out; v is then unchanged. Kept out of
// line: inlined, it makes every append too large to inline in its turn.
template <class T>
[[gnu::noinline]] bool Grow(ChunkedArray<T>& v, int32_t count, int32_t limit) {
  const auto need = static_cast<size_t>(count);
  const size_t step = kGrowStep;
  const size_t length = (need + step - 1) / step * step;
  const size_t most = (static_cast<size_t>(std::max(limit, count)) + step - 1) / step * step;
  try {
    v.extend(length, most);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Grow's test on its own, so that the common case (room enough) is one
// comparison where it is used.
template <class T>
bool Room(ChunkedArray<T>& v, int32_t count, int32_t limit) {
  return v.size() >= static_cast<size_t>(count) || Grow(v, count, limit);
}

// A component as stored (T3DTypes.h: what a converter gives fits).
Component C(int32_t v) {
  return static_cast<Component>(v);
}

bool Finite(const T3DPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The place of a new item at the end of list (count n), its draw-order
// entry of kind et and layer key written and both counts moved; nullptr
// when the item is to be dropped. The arrays are made long enough before
// either count moves, so a failed growth leaves both counts as they were,
// adds nothing and raises outOfMemory. The caller writes the item there.
template <class T>
T* Append(T3DEntData& m, ItemKind et, ChunkedArray<T>& list, int32_t& n) {
  // The counts are 32-bit: a kind (or the draw order) that is full takes no more.
  constexpr int32_t kFull = std::numeric_limits<int32_t>::max();
  if (n == kFull) return nullptr;
  if (m.enN >= m.enLimit) {
    m.overBudget = true;
    return nullptr;
  }
  if (!Room(list, n + 1, m.enLimit) || !Room(m.en, m.enN + 1, m.enLimit) ||
      !Room(m.enLay, m.enN + 1, m.enLimit)) {
    m.outOfMemory = true;
    return nullptr;
  }
  m.en[static_cast<size_t>(m.enN)] = T3DEnt{et, n};
  m.enLay[static_cast<size_t>(m.enN)] = m.curLay;
  ++m.enN;
  return &list[static_cast<size_t>(n++)];
}

}  // namespace

T3DEntData::T3DEntData() {
  DataInit();
}

T3DEntData::~T3DEntData() {
  DataFree();
}

void T3DEntData::DataInit() {
  overBudget = false;
  outOfMemory = false;
  enN = 0;
  lnN = 0;
  f3N = 0;
  f4N = 0;
  surfN = 0;
  curLay = 0;
  en.clear();
  enLay.clear();
  ln.clear();
  f3.clear();
  f4.clear();
}

void T3DEntData::DataFree() {
  f4.Release();
  f3.Release();
  ln.Release();
  en.Release();
  enLay.Release();
}

void T3DEntData::AddLine(int32_t r, int32_t g, int32_t b, const T3DPoint& p1, const T3DPoint& p2) {
  if (!Finite(p1) || !Finite(p2)) return;
  if (T3DLine* l = Append(*this, ItemKind::Line, ln, lnN)) *l = {C(r), C(g), C(b), p1, p2};
}

void T3DEntData::AddLine(int32_t r, int32_t g, int32_t b, double x1, double y1, double z1,
                         double x2, double y2, double z2) {
  AddLine(r, g, b, F3DPoint(x1, y1, z1), F3DPoint(x2, y2, z2));
}

void T3DEntData::AddFace3(int32_t r, int32_t g, int32_t b, const T3DPoint& p1, const T3DPoint& p2,
                          const T3DPoint& p3) {
  if (!Finite(p1) || !Finite(p2) || !Finite(p3)) return;
  if (T3DFace3* f = Append(*this, ItemKind::Triangle, f3, f3N)) {
    *f = {C(r), C(g), C(b), 0, p1, p2, p3};
  }
}

void T3DEntData::AddFace3(int32_t r, int32_t g, int32_t b, double x1, double y1, double z1,
                          double x2, double y2, double z2, double x3, double y3, double z3) {
  AddFace3(r, g, b, F3DPoint(x1, y1, z1), F3DPoint(x2, y2, z2), F3DPoint(x3, y3, z3));
}

void T3DEntData::AddFace4(int32_t r, int32_t g, int32_t b, const T3DPoint& p1, const T3DPoint& p2,
                          const T3DPoint& p3, const T3DPoint& p4) {
  if (!Finite(p1) || !Finite(p2) || !Finite(p3) || !Finite(p4)) return;
  if (T3DFace4* f = Append(*this, ItemKind::Quadrilateral, f4, f4N)) {
    *f = {C(r), C(g), C(b), 0, p1, p2, p3, p4};
  }
}

void T3DEntData::AddFace4(int32_t r, int32_t g, int32_t b, double x1, double y1, double z1,
                          double x2, double y2, double z2, double x3, double y3, double z3,
                          double x4, double y4, double z4) {
  AddFace4(r, g, b, F3DPoint(x1, y1, z1), F3DPoint(x2, y2, z2), F3DPoint(x3, y3, z3),
           F3DPoint(x4, y4, z4));
}

void T3DEntData::TurnFace4(int32_t i) {
  T3DFace4& f = f4[static_cast<size_t>(i)];
  std::swap(f.p2, f.p4);
}

void T3DEntData::AddSurface3(int32_t r, int32_t g, int32_t b, const T3DPoint& p1,
                             const T3DPoint& p2, const T3DPoint& p3) {
  if (!Finite(p1) || !Finite(p2) || !Finite(p3)) return;
  if (T3DFace3* f = Append(*this, ItemKind::Triangle, f3, f3N)) {
    *f = {C(r), C(g), C(b), 1, p1, p2, p3};
    ++surfN;
  }
}

void T3DEntData::AddSurface4(int32_t r, int32_t g, int32_t b, const T3DPoint& p1,
                             const T3DPoint& p2, const T3DPoint& p3, const T3DPoint& p4) {
  if (!Finite(p1) || !Finite(p2) || !Finite(p3) || !Finite(p4)) return;
  if (T3DFace4* f = Append(*this, ItemKind::Quadrilateral, f4, f4N)) {
    *f = {C(r), C(g), C(b), 1, p1, p2, p3, p4};
    ++surfN;
  }
}

}  // namespace vilk
