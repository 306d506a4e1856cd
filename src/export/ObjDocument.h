#pragma once
// The model as Wavefront OBJ with its material library (.mtl): metres, Z up
// as drawn, a group per layer, a material per colour.
#include <string_view>

#include "export/ByteSink.h"
#include "export/LayerGroups.h"
#include "export/MeshPreparation.h"
#include "model/T3DEntData.h"

namespace vilk {

// Positions shared by a layer's colours, as the store's doubles; planar
// quadrilaterals kept.
inline constexpr MeshNeeds kObjMesh{MeshNeeds::Weld::kLayer, /*normals=*/false,
                                    /*floats=*/false, /*y_up=*/false, /*quads=*/true};

// The decimals of an OBJ coordinate in metres: a micrometre.
inline constexpr int32_t kObjDecimals = 6;

// Writes the OBJ of `model` to `obj` and its materials to `mtl`, which the
// OBJ names by `mtl_name` ("mtllib"). Coordinates are x * q (metres) with
// kObjDecimals decimals, trailing zeros left out. A comment names the up
// axis. Per layer key in use (LayerDisplayNames' joined name, white space
// as "_" since OBJ separates group names by it): the layer's positions
// ("v"); when it has faces "g NAME" and per colour "usemtl ColourName" and
// its faces ("f", three or four corners); when it has lines "g NAME" again
// and per colour "usemtl" and its lines ("l", two corners), because a group
// that holds faces and lines loses its faces in three.js. Indices are
// 1-based over the file. The .mtl: per colour "newmtl ColourName" and its
// "Kd" (components / 255). `progress` hears of every layer written, the
// work counting its items. kNotFinite when a coordinate times q is not
// finite; kSinkFailed when a sink refused.
WriteStatus WriteObjDocument(const T3DEntData& model, double q, const LayerNames& names,
                             std::string_view mtl_name, const ByteSink& obj, const ByteSink& mtl,
                             const WriteProgress& progress = {});

}  // namespace vilk
