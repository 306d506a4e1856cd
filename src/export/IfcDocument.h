#pragma once
// The model as an IFC 4 (ADD2 TC1) file of the Reference View, in the
// ISO 10303-21 clear text encoding, for BIM viewers and checkers.
#include <string>
#include <string_view>

#include "export/ByteSink.h"
#include "export/LayerGroups.h"
#include "export/MeshPreparation.h"
#include "model/T3DEntData.h"

namespace vilk {

// Per primitive (a colour's faces, its lines) the store's doubles, planar
// quadrilaterals kept, Z up as IFC has it.
inline constexpr MeshNeeds kIfcMesh{MeshNeeds::Weld::kPrimitive, /*normals=*/false,
                                    /*floats=*/false, /*y_up=*/false, /*quads=*/true};

// The decimals of an IFC length in metres: a micrometre.
inline constexpr int32_t kIfcDecimals = 6;

struct IfcFacts {
  std::string file_name;   // the header's name (UTF-8)
  std::string time_stamp;  // the header's "yyyy-mm-ddThh:mm:ss"
  // The heights the drawing's codes are in: metres (true) or millimetres;
  // a layer group's "#lv" level is read in them.
  bool metres = false;
};

// Writes the IFC file of `model` to `sink`, a megabyte or more at a time.
// Lengths in metres (x * q), SI units (metre, square metre, cubic metre,
// radian), a 3D "Model" context with "Body" and "Annotation" subcontexts.
// IfcProject > IfcSite > IfcBuilding > one IfcBuildingStorey per layer group
// that holds items, named by the group's shown name (LayerDisplayNames),
// its Elevation and placement the group's "#lv" level in metres (0 without
// one). The site's placement carries the model's horizontal centre, so the
// coordinates written stay near the origin: each item is given relative to
// its storey (x * q - cx, y * q - cy, z * q - level). Per layer and colour
// one IfcBuildingElementProxy named by the layer's shown name, its
// Description the colour's ColourName, its body an IfcPolygonalFaceSet
// when planar quadrilaterals are kept, else an IfcTriangulatedFaceSet,
// styled by an IfcSurfaceStyle of the colour (both sides). Per layer one
// IfcAnnotation of the same name for its lines, a "Curve3D" representation
// of IfcIndexedPolyCurves (runs of lines that join end to start, one curve
// each) styled by an IfcCurveStyle of the colour; the exact layer name in
// the property set "Vilk25d_Layer" (LayerName) of the layer's
// proxies and annotation; the layer's representations in one
// IfcPresentationLayerAssignment of its shown name. Texts outside ASCII
// as \X2\ (\X4\ beyond the BMP) escapes. GlobalIds derived from what each
// object is (its layer's key and exact name, its colour), so the same
// drawing gives the same ids, unique within the file. `progress` hears of
// every layer written. kNotFinite when a coordinate is not finite at this
// scale; kSinkFailed when the sink refused.
WriteStatus WriteIfcDocument(const T3DEntData& model, double q, const LayerNames& names,
                             const IfcFacts& facts, const ByteSink& sink,
                             const WriteProgress& progress = {});

// `utf8` as a STEP string with its quotes: ' and \ doubled, printable
// ASCII as it is, other characters as \X2\ (UTF-16 code units, four hex
// digits each) or \X4\ (beyond the BMP, eight) runs closed by \X0\, a
// control character as \X\ and two hex digits; a malformed byte as U+FFFD.
std::string StepString(std::string_view utf8);

// The 22-character IFC GlobalId (its base-64 alphabet 0-9 A-Z a-z _ $, the
// first character 0 to 3) of 128 bits derived from `key`.
std::string IfcGlobalId(std::string_view key);

}  // namespace vilk
