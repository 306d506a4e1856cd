#pragma once
// Walls that close an outline face out of it. A wall's added face looks to
// one side of its line as drawn, so an outline drawn counter-clockwise
// would face in. The walls of one layer are collected while the layer is
// converted; afterwards the walls on the outside boundary of each closed
// outline are turned, where needed, to face away from its inside.
//
// Two walls are joined where their ends meet within the point tolerance
// (level 4) in plan and carry the same two heights there, so the storeys of
// one layer stay apart. Walls hanging loose from an outline are left out;
// of what is closed, the outer boundary of each connected set is the
// outline: walls inside it (partitions, a wall between two rooms) keep the
// side they were drawn with, and so does a wall the boundary passes on both
// sides. An outline inside another faces away from its own inside too.
#include <cstdint>
#include <vector>

#include "model/T3DEntData.h"

namespace vilk {

class WallOutlines {
 public:
  // The wall stored as quadrilateral `face` of the model, corners p1 p2 p3
  // p4: p1-p2 one of its horizontal lines, p4 straight above or below p1 and
  // p3 above or below p2. Its corners are read again from the model when
  // the layer ends, and nothing moves them before.
  void Add(const T3DEntData& model, int32_t face);
  // Turns the collected walls that lie on an outline and face into it, then
  // forgets them all.
  void FaceOutward(T3DEntData& model);
  bool Empty() const { return walls_.empty(); }

 private:
  struct Wall {
    int32_t face;
    int32_t side;  // +1: the face looks left of end 1 -> end 2
  };
  std::vector<Wall> walls_;
};

}  // namespace vilk
