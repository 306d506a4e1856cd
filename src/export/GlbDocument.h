#pragma once
// The model as one glTF 2.0 binary (.glb): Y up, metres, one node and mesh
// per layer, a primitive per colour and mode, one material per colour.
#include <string>

#include "export/ByteSink.h"
#include "export/LayerGroups.h"
#include "export/MeshPreparation.h"
#include "export/ModelBounds.h"
#include "model/T3DEntData.h"

namespace vilk {

// What the .glb needs of the mesh preparation: per primitive (a colour's
// triangles, its lines) welded 32-bit floats about the model's centre, Y up.
inline constexpr MeshNeeds kGlbMesh{MeshNeeds::Weld::kPrimitive, /*normals=*/false,
                                    /*floats=*/true, /*y_up=*/true, /*quads=*/false};

// The reason BuildGlbDocument gives for a coordinate that is not finite at
// the scale, which writers that build on it answer as WriteStatus::kNotFinite.
inline constexpr char kGlbNotFiniteReason[] = "a coordinate is not a finite number";

// Appends the .glb of `model` to `out`. Coordinates are multiplied by q
// (scl * 0.001, metres at full size) and turned from Z up to glTF's Y up
// (x, y, z) -> (x, z, -y). Positions are 32-bit floats relative to the
// centre of the model's bounding box, which the one root node carries as
// its translation (in doubles), so a site far from the origin keeps its
// millimetres. Under the root, one node per layer key in use, named by
// LayerDisplayNames (the exact name, and the shown group and layer, in the
// node's extras: "layer_name", "group", "layer"), with one mesh of that name: per colour one
// TRIANGLES primitive (quadrilaterals as two triangles p1 p2 p3, p1 p3 p4) and one LINES primitive,
// positions welded per primitive (bitwise-equal floats), 16-bit indices when the primitive has at
// most 65 535 vertices, else 32-bit. One material per colour, named ColourName: the sRGB components
// turned into linear base colour factors, metallic 0, roughness 1,
// double-sided. No normals: glTF clients compute flat ones.
// Returns false with a reason in *error, `out` then unchanged, when a
// coordinate is too large for a 32-bit float at this scale (or q is not
// finite) or the file would pass the container's 4 GiB limit. `progress`
// hears of every layer-and-colour group made (the work counting its
// items). `box`, ModelBounds(model) if the caller has it, spares a walk.
bool BuildGlbDocument(const T3DEntData& model, double q, const LayerNames& names, std::string& out,
                      std::string* error, const WriteProgress& progress = {},
                      const Bounds* box = nullptr);

// The same file handed to `sink` in pieces without ever holding it: the
// binary chunk is laid out first (a pass over the mesh preparation), the
// head goes to the sink, then each layer-and-colour group is made again
// and its bytes handed on. kDone, kRefused with the reason above, or
// kSinkFailed. `progress` hears of both passes.
WriteStatus WriteGlbDocument(const T3DEntData& model, double q, const LayerNames& names,
                             const ByteSink& sink, const WriteProgress& progress = {},
                             const Bounds* box = nullptr);

// How well the .glb of `model` at scale q keeps its positions: `reach`, the
// farthest a coordinate lies from the centre the root node carries (in
// metres, on any axis), and `error`, the most a coordinate moves when its
// offset from the centre is rounded to a 32-bit float (half the spacing of
// floats at `reach`). Both 0 for an empty model; `error` infinite when a
// coordinate is too large for a float.
struct GlbPrecision {
  double reach = 0, error = 0;
};
GlbPrecision GlbPositionPrecision(const T3DEntData& model, double q);
// The same from ModelBounds(model), without a walk; both infinite for a q
// that is not positive and finite.
GlbPrecision GlbPositionPrecision(const Bounds& box, double q);

}  // namespace vilk
