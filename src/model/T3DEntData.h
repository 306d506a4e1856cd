#pragma once
// The 3D model store: coloured lines, triangles and quadrilaterals kept in
// the order of addition. It validates nothing and keeps no reference to
// what callers own. Counts are authoritative; each array is grown in steps
// of 1000 elements, so elements beyond a count are meaningless.
#include <cstdint>
#include <vector>

#include "model/T3DTypes.h"

namespace vilk {

class T3DEntData {
 public:
  T3DEntData();
  ~T3DEntData();
  T3DEntData(const T3DEntData&) = delete;
  T3DEntData& operator=(const T3DEntData&) = delete;

  int32_t enN = 0;
  std::vector<T3DEnt> en;
  int32_t lnN = 0;
  std::vector<T3DLine> ln;
  int32_t f3N = 0;
  std::vector<T3DFace3> f3;
  int32_t f4N = 0;
  std::vector<T3DFace4> f4;

  void DataInit();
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

  // Curved surfaces (sa, da, ka in radians; ba the segment angle in degrees).
  // AddFaceC: a fan filling the arc's area (zf 100 full ellipse, 0 sector,
  // 5 segment, other: between the arc and its end tangents).
  void AddFaceC(int32_t r, int32_t g, int32_t b, double cx, double cy, double cz, double cr,
                double he, double sa, double da, double ka, double zf, double ba);
  // AddFaceE: a wall along the arc from cz1 to cz2 (lines only when equal).
  void AddFaceE(int32_t r, int32_t g, int32_t b, double cx, double cy, double cz1, double cz2,
                double cr, double he, double sa, double da, double ka, double zf, double ba);
  // AddFaceD: the band between the arc and an inner arc of semi-axis ri.
  void AddFaceD(int32_t st, int32_t r, int32_t g, int32_t b, double cx, double cy, double cz,
                double cr, double he, double sa, double da, double ka, double ri, double ba);
};

}  // namespace vilk
