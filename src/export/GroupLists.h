#pragma once
// The counting sort behind the writers' groupings: draw positions listed
// group after group, faces (triangles and quadrilaterals) and lines apart,
// each group's items in draw order.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/T3DEntData.h"

namespace vilk {

inline constexpr uint32_t kNoGroup = UINT32_MAX;

struct GroupLists {
  std::vector<int32_t> faces, lines;  // draw positions, group after group
  // Group g's items are faces[face_begin[g] .. face_begin[g + 1]) and the
  // same for lines (groups + 1 entries each).
  std::vector<size_t> face_begin, line_begin;
};

// group_of[i] is the group (below `groups`) of store entry i, or kNoGroup
// for an entry left out.
GroupLists ListByGroup(const T3DEntData& m, std::span<const uint32_t> group_of, size_t groups);

}  // namespace vilk
