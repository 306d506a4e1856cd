#pragma once
// The 3D model store: coloured lines, triangles and quadrilaterals kept in
// the order of addition. It keeps no reference to what callers own, and it
// does not merge, sort, reorder corners or check shapes: degenerate items
// and colours outside 0 to 255 are stored as given (in the 16 bits of a
// Component, which hold every component a converter gives).
//
// Counts are authoritative; elements beyond a count are meaningless. An
// array too short for its next item grows to the smallest multiple of 1000
// not below the new count (a store filled by appends from empty thus holds
// 1000 elements for 1 to 1000 items, 2000 for 1001 to 2000 ...). The arrays
// are ChunkedArrays: growing never copies what they hold (model/ChunkedArray.h).
//
// Every item goes through AddLine, AddFace3 or AddFace4, which form the one
// gate to the model: an item with any non-finite coordinate (NaN or
// infinity) is dropped silently, so neither the view nor an exported file
// ever meets one, whatever a drawing's codes say.
//
// Running out of memory is never absorbed: a growth that fails raises
// outOfMemory, adds nothing and leaves every count as it was (the record of
// the item is not written either). Whatever grows the arrays (in steps, in
// chunks, however it is laid out) keeps this one rule and this one flag:
// the conversion stops at the next entity, the model is shown as a part
// and never saved. Every en entry thus refers to a stored item and
// enN = lnN + f3N + f4N holds after every call.
#include <cstddef>
#include <cstdint>

#include "model/ChunkedArray.h"
#include "model/T3DTypes.h"

namespace vilk {

class T3DEntData {
 public:
  T3DEntData();
  ~T3DEntData();
  T3DEntData(const T3DEntData&) = delete;
  T3DEntData& operator=(const T3DEntData&) = delete;

  // The item budget: most items the store takes in all. An append beyond
  // it is dropped and raises overBudget, which the conversion watches to
  // stop at once; a model over budget is shown but never saved, since it
  // lacks part of the drawing. The default bounds time and memory on any
  // drawing (a single curve may take 100 000 segments, so a few short
  // codes can ask for many millions of items); the command line can raise it.
  static constexpr int32_t kDefaultItemBudget = 10'000'000;
  int32_t enLimit = kDefaultItemBudget;
  // True once an item was dropped for the budget; DataInit clears it.
  bool overBudget = false;
  // True once an item was dropped because memory ran out (in the store or,
  // set by the conversion, anywhere in it); DataInit clears it. Such a
  // model, like one over budget, lacks part of the drawing.
  bool outOfMemory = false;
  // The model is all of what was converted: neither flag is raised.
  bool Whole() const { return !overBudget && !outOfMemory; }

  int32_t enN = 0;
  ChunkedArray<T3DEnt> en;
  int32_t lnN = 0;
  ChunkedArray<T3DLine> ln;
  int32_t f3N = 0;
  ChunkedArray<T3DFace3> f3;
  int32_t f4N = 0;
  ChunkedArray<T3DFace4> f4;

  // The layer key (layer group * 16 + layer) each item was converted from,
  // parallel to en: AddLine, AddFace3 and AddFace4 record curLay, which the
  // conversion driver sets before each layer. The layered exports group by
  // it; the default document and the view ignore it.
  uint8_t curLay = 0;
  ChunkedArray<uint8_t> enLay;

  // Which items are surfaces the conversion added beside the drawing's
  // lines (ConvertOptions::surfaces), so that writers can group them apart:
  // i is a draw position; the faces AddSurface3/4 stored carry `surface` 1.
  // surfN counts them.
  int32_t surfN = 0;
  bool IsSurface(int32_t i) const {
    if (surfN == 0 || i < 0 || i >= enN || static_cast<size_t>(i) >= en.size()) return false;
    const T3DEnt e = en[static_cast<size_t>(i)];
    if (e.en < 0) return false;
    const auto k = static_cast<size_t>(e.en);
    if (e.et == ItemKind::Triangle) return k < f3.size() && f3[k].surface != 0;
    if (e.et == ItemKind::Quadrilateral) return k < f4.size() && f4[k].surface != 0;
    return false;
  }

  // Empties the store: all counts (surfN too) 0, all arrays of length 0,
  // neither over budget nor out of memory, curLay 0.
  void DataInit();
  // Releases the arrays (f4, f3, ln, en, enLay); the counts stay as they were, so
  // a freed store is only destroyed, not read.
  void DataFree();

  static T3DPoint F3DPoint(double x, double y, double z) { return {x, y, z}; }

  void AddLine(int32_t r, int32_t g, int32_t b, const T3DPoint& p1, const T3DPoint& p2);
  void AddLine(int32_t r, int32_t g, int32_t b, double x1, double y1, double z1, double x2,
               double y2, double z2);
  void AddFace3(int32_t r, int32_t g, int32_t b, const T3DPoint& p1, const T3DPoint& p2,
                const T3DPoint& p3);
  void AddFace3(int32_t r, int32_t g, int32_t b, double x1, double y1, double z1, double x2,
                double y2, double z2, double x3, double y3, double z3);
  void AddFace4(int32_t r, int32_t g, int32_t b, const T3DPoint& p1, const T3DPoint& p2,
                const T3DPoint& p3, const T3DPoint& p4);
  void AddFace4(int32_t r, int32_t g, int32_t b, double x1, double y1, double z1, double x2,
                double y2, double z2, double x3, double y3, double z3, double x4, double y4,
                double z4);

  // A triangle or quadrilateral as AddFace3/AddFace4 store it, marked as an
  // added surface.
  void AddSurface3(int32_t r, int32_t g, int32_t b, const T3DPoint& p1, const T3DPoint& p2,
                   const T3DPoint& p3);
  void AddSurface4(int32_t r, int32_t g, int32_t b, const T3DPoint& p1, const T3DPoint& p2,
                   const T3DPoint& p3, const T3DPoint& p4);

  // Reverses the turn of quadrilateral i (0 <= i < f4N): corners p1 p4 p3 p2,
  // so that its normal by the right-hand rule points the other way.
  void TurnFace4(int32_t i);

  // Curved surfaces. Common arguments: colour r, g, b for every item; the
  // ellipse of centre (cx, cy), first semi-axis cr, flatness he (second
  // semi-axis cr * he) and tilt ka; the arc from sa over da (radians, a
  // negative sweep is the same arc walked from sa + da); ba the segment
  // angle in degrees (callers pass 1 to 90). The arc is split into
  // n = ArcSegmentCount(da, ba) segments (model/ArcPoints.h: rounded half to
  // even, at least 4, at most kMaxCurveSegments) and each builder adds n
  // items. A zero sweep still gives 4 degenerate items. With he > 0 the fans
  // and bands turn counter-clockwise seen from above (normals up).
  //
  // AddFaceC: triangles at height cz filling the arc's area, by the shape
  // code zf (compared within 1e-14): 100 the whole ellipse from sa (da is
  // ignored), 0 the sector (point j, point j + 1, centre), 5 the segment
  // (point j, point j + 1, midpoint of the chord), any other value the piece
  // between the arc and its end tangents (point j + 1, point j, crossing of
  // the tangents; the centre for a half turn).
  void AddFaceC(int32_t r, int32_t g, int32_t b, double cx, double cy, double cz, double cr,
                double he, double sa, double da, double ka, double zf, double ba);
  // AddFaceE: a wall along the arc, quadrilaterals (point j at cz1, point
  // j + 1 at cz1, point j + 1 at cz2, point j at cz2), facing away from the
  // centre for cz2 > cz1; lines along the arc at cz1 when cz1 and cz2 are
  // equal within 1e-10. zf 100 walks the whole ellipse; other values have no
  // effect.
  void AddFaceE(int32_t r, int32_t g, int32_t b, double cx, double cy, double cz1, double cz2,
                double cr, double he, double sa, double da, double ka, double zf, double ba);
  // AddFaceD: the band at height cz between the arc and an inner arc of
  // first semi-axis ri at the same angles, quadrilaterals (outer j,
  // outer j + 1, inner j + 1, inner j). The inner flatness is he, or for
  // st = 1 the one that makes the band equally wide on both axes,
  // (he * cr - cr) / ri + 1. When that has no finite value (ri = 0) he is
  // used: the inner points then all lie at the centre and the band closes
  // as a fan of quadrilaterals whose inner edge lies at the centre. A zero
  // sweep is not a full ring here.
  void AddFaceD(int32_t st, int32_t r, int32_t g, int32_t b, double cx, double cy, double cz,
                double cr, double he, double sa, double da, double ka, double ri, double ba);
};

}  // namespace vilk
