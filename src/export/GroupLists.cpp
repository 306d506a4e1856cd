/*
 * Sorts store indices into per-group runs in two passes: the first sizes the runs, the second
 * fills them in ascending index order.
 */
#include "export/GroupLists.h"

namespace vilk {

GroupLists ListByGroup(const T3DEntData& m, std::span<const uint32_t> group_of, size_t groups) {
  GroupLists t;
  // Counts first, shifted by one so that the running sums become begins.
  t.face_begin.assign(groups + 1, 0);
  t.line_begin.assign(groups + 1, 0);
  for (size_t i = 0; i < group_of.size(); ++i) {
    if (group_of[i] == kNoGroup) continue;
    // Three faces in groups 1, 0, 1 give face_begin {0, 1, 2} here and {0, 1, 3} after the sums.
    ++(m.en[i].et == ItemKind::Line ? t.line_begin : t.face_begin)[group_of[i] + 1];
  }
  for (size_t g = 0; g < groups; ++g) {
    t.face_begin[g + 1] += t.face_begin[g];
    t.line_begin[g + 1] += t.line_begin[g];
  }
  t.faces.resize(t.face_begin[groups]);
  t.lines.resize(t.line_begin[groups]);
  // Cursors are copies, since advancing the begins themselves would destroy the ranges returned.
  std::vector<size_t> face_next(t.face_begin.begin(), t.face_begin.end() - 1);
  std::vector<size_t> line_next(t.line_begin.begin(), t.line_begin.end() - 1);
  for (size_t i = 0; i < group_of.size(); ++i) {
    const uint32_t g = group_of[i];
    if (g == kNoGroup) continue;
    if (m.en[i].et == ItemKind::Line)
      t.lines[line_next[g]++] = static_cast<int32_t>(i);
    else
      t.faces[face_next[g]++] = static_cast<int32_t>(i);
  }
  return t;
}

}  // namespace vilk
