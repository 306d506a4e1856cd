#pragma once
// The model's items as the layered exports see them: grouped by the layer
// key they were converted from, then by the colour they are written in
// (items whose keys differ only in bits no reader sees share it), each
// group's faces and lines in store order; and the name of each layer's node.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/T3DEntData.h"
#include "util/Text.h"

namespace vilk {

// The layer names of the drawing: 16 layer-group names and 256 layer names
// (index group * 16 + layer), as the exchange data set holds them. Shorter
// spans count as unnamed beyond their end.
struct LayerNames {
  std::span<const Text> groups;
  std::span<const Text> layers;
};

// Set in a material's colour value for the faces a conversion added
// (T3DEntData::IsSurface), so they get materials of their own.
inline constexpr uint32_t kSurfaceMaterial = uint32_t{1} << 24;

struct LayerColourGroup {
  uint8_t layer = 0;
  // WrittenColour of the items' ColourKey (export/ColourGroups.h), with
  // kSurfaceMaterial for added surfaces.
  uint32_t colour = 0;
  size_t material = 0;  // index into LayerGroups::colours
  size_t face_begin = 0, face_count = 0;  // into LayerGroups::faces
  size_t line_begin = 0, line_count = 0;  // into LayerGroups::lines
};

struct LayerGroups {
  // Ascending layer key; within a layer, colours by first appearance.
  std::vector<LayerColourGroup> groups;
  // Every colour once, by first appearance in the store.
  std::vector<uint32_t> colours;
  std::vector<int32_t> faces;  // en positions of triangles and quadrilaterals
  std::vector<int32_t> lines;  // en positions of lines
};

// Two passes over the store (model/ModelWalk.h: entries that name nothing
// are left out), linear in its items; an item without a recorded layer key
// (enLay shorter than the store) counts as layer 0.
LayerGroups GroupByLayerAndColour(const T3DEntData& m);

// The node name of layer key `key`: the layer group's name and the layer's
// name joined by "-", each as the drawing gives it (UTF-8, "#lv"/"#lh"
// directives kept), an unnamed one replaced by its number as one upper-case
// hex digit ("0-A" for layer A of group 0 without names).
std::string LayerNodeName(const LayerNames& names, uint8_t key);

// How our layered outputs (and the viewer's layers window) show a layer.
struct LayerDisplayName {
  std::string group, layer;  // the two parts shown, UTF-8
  std::string exact;         // LayerNodeName: the name as the drawing gives it
  std::string Joined() const { return group + "-" + layer; }
};

// One display name per key of `keys`, in their order: each part of
// LayerNodeName with its height directives left out (a leading "#lv" or
// "#lh", any letter case, up to and including the next ",", and the spaces
// after it, as often as they repeat). A part that would be left empty keeps
// its exact name, an unnamed one its hex digit; keys whose joined display
// names would repeat one another keep their exact names, so no two keys
// show alike unless the drawing names them alike.
std::vector<LayerDisplayName> LayerDisplayNames(const LayerNames& names,
                                                std::span<const uint8_t> keys);

// "Color-RRGGBB" (components 0 to 255, as ColourGroup gives them), or
// "Surface-RRGGBB" with kSurfaceMaterial: the name the layered exports give
// a colour's material.
std::string ColourName(uint32_t colour);

// The corners of the item at draw position `pos` of `m`, none for an entry
// that names nothing: a line's two ends, a triangle's three corners, a
// quadrilateral as the two triangles p1 p2 p3 and p1 p3 p4 (six corners).
// Returns the number of corners written to `out`.
size_t ItemCorners(const T3DEntData& m, int32_t pos, T3DPoint (&out)[6]);

}  // namespace vilk
