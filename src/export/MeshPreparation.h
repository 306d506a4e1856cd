#pragma once
// The one mesh preparation of the layered outputs: per layer and colour
// (export/LayerGroups.h) the faces and lines as indices into shared
// positions, made a layer at a time so that a writer can hand each layer on
// before the next is made. What a writer needs of it is a MeshNeeds, the
// `mesh` column of its row in the output table (export/OutputFormat.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "export/LayerGroups.h"
#include "export/ModelBounds.h"
#include "model/T3DEntData.h"

namespace vilk {

using Float3 = std::array<float, 3>;

struct MeshNeeds {
  // Which corners share positions: bitwise-equal ones (0.0 and -0.0 stay
  // apart) among a group's faces and, apart, among its lines; among a
  // group's faces and lines together; or among all of a layer's groups.
  enum class Weld : uint8_t { kPrimitive, kGroup, kLayer };
  Weld weld = Weld::kGroup;
  // A unit normal per face (welded as floats): FaceNormal's where that is
  // one, the edges' cross product scaled near 1 where it is too small or too
  // large, 0 0 1 for a face whose corners lie on one line.
  bool normals = false;
  // Positions as 32-bit floats in metres (times q) about the model's centre
  // (LayeredCentre), welded as floats; else the store's doubles as they are.
  bool floats = false;
  // (x, y, z) -> (x, z, -y), before welding.
  bool y_up = false;
  // A planar quadrilateral stays one face of four corners (its two halves
  // p1 p2 p3 and p1 p3 p4 both have a direction and face alike within a
  // millionth); every other one, and every one without this, is split into
  // those two triangles.
  bool quads = false;
};

// One set of shared positions: `points` without MeshNeeds::floats, else
// `floats`.
struct MeshPositions {
  std::vector<T3DPoint> points;
  std::vector<Float3> floats;
  size_t size() const { return points.empty() ? floats.size() : points.size(); }
};

// One layer-and-colour group's faces (in store order, a quadrilateral's two
// triangles in a row) and lines (two corners each, in store order).
struct GroupMesh {
  const LayerColourGroup* group = nullptr;
  std::vector<uint32_t> faces;       // corner indices, face after face
  std::vector<uint8_t> face_sizes;   // 3 or 4 per face with MeshNeeds::quads, else empty
  std::vector<uint32_t> face_normal; // per face, into `normals` (MeshNeeds::normals)
  std::vector<Float3> normals;       // distinct, by first appearance
  std::vector<uint32_t> lines;       // corner indices, two per line
  size_t face_positions = 0, line_positions = 0;  // into LayerMesh::positions

  size_t FaceCount() const { return face_sizes.empty() ? faces.size() / 3 : face_sizes.size(); }
};

struct LayerMesh {
  uint8_t layer = 0;
  std::vector<GroupMesh> groups;  // the layer's groups, in LayerGroups order
  // kPrimitive: two per group (faces, lines); kGroup: one per group; kLayer: one.
  std::vector<MeshPositions> positions;
};

// The centre of the box of the grouped items (faces, then lines), times q:
// the point the float positions are relative to. Not finite when a
// coordinate times q passes a double's range or q is not finite. With
// `box`, the caller's ModelBounds(model), no walk is needed (ScaledBounds).
T3DPoint LayeredCentre(const T3DEntData& model, const LayerGroups& groups, double q,
                       const Bounds* box = nullptr);

enum class MeshStatus : uint8_t {
  kDone,
  kStopped,     // `visit` answered false
  kTooLarge,    // a float position is not finite (MeshNeeds::floats)
  kTooMany,     // one set of positions would take 2^32 - 1 corners or more
};

// Calls `visit` once per layer key in use, in LayerGroups order, with that
// layer's mesh (valid only during the call: the next layer reuses its
// storage). `centre` is LayeredCentre's, read only with MeshNeeds::floats.
MeshStatus ForEachLayerMesh(const T3DEntData& model, const LayerGroups& groups,
                            const MeshNeeds& needs, double q, const T3DPoint& centre,
                            const std::function<bool(const LayerMesh&)>& visit);

// The same a group at a time, for a writer that hands each group on before
// the next is made (kPrimitive or kGroup; kLayer throws
// std::invalid_argument): `visit` is called once per group, in LayerGroups
// order, with a LayerMesh of that one group and its own sets of positions.
MeshStatus ForEachGroupMesh(const T3DEntData& model, const LayerGroups& groups,
                            const MeshNeeds& needs, double q, const T3DPoint& centre,
                            const std::function<bool(const LayerMesh&)>& visit);

}  // namespace vilk
