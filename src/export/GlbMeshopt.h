#pragma once
// A .glb made small for the page: the positions of a mesh (a layer) shared
// by its primitives (a layer's faces and lines stand on the same corners),
// and every buffer view re-encoded by the meshopt codecs
// (export/MeshoptCodec.h) under glTF's EXT_meshopt_compression, which
// three.js decodes. Nodes, meshes, primitives and materials stay as they
// are, so the layers stay apart; each primitive draws what it drew.
#include <string>
#include <string_view>

namespace vilk {

// How the positions were rounded: to whole multiples of `step` metres (a
// power of two), so each moves by half a step at most.
struct MeshoptRounding {
  double step = 0;
};

// Appends to `out` the compressed form of `glb` (a .glb of BuildGlbDocument:
// one binary buffer, FLOAT VEC3 positions and UNSIGNED_SHORT/INT indices).
// Positions are rounded to 2^-10 m (under a millimetre) or, on a model of
// a few metres, to 2^-12 of its reach or finer; a model so wide
// that 24-bit multiples of 2^-10 m do not reach its far corners takes the
// finest step that does. False with the reason in *error for a .glb it
// does not understand (`out` then unchanged). Triangles may come back with
// their corners rotated (same winding).
bool CompressGlbMeshopt(std::string_view glb, std::string& out, std::string* error,
                        MeshoptRounding* rounding = nullptr);

}  // namespace vilk
