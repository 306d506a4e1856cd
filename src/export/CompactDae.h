#pragma once
// The compact COLLADA 1.4.1 document: the model laid out for the programs
// that choke on the default document's one element per line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "export/DaeDocument.h"
#include "export/LayerGroups.h"
#include "export/MeshPreparation.h"
#include "model/T3DEntData.h"

namespace vilk {

// libxml2 refuses a text node above 10 000 000 bytes without its huge-text
// option; stay well below.
inline constexpr size_t kMaxDaeTextBytes = 8'000'000;

// What the compact document needs of the mesh preparation: positions of a
// layer welded as the store's doubles, triangles with unit normals, Z up.
inline constexpr MeshNeeds kCompactDaeMesh{MeshNeeds::Weld::kLayer, /*normals=*/true,
                                           /*floats=*/false, /*y_up=*/false, /*quads=*/false};

// Writes the compact document of `model` to `sink`, a megabyte or more at a
// time (a refused piece stops the writing: kSinkFailed). Head, times, Z up and
// the coordinates (x * q with `decimals` decimals, 0..12) are those of the
// default document (BuildDaeDocument), but for the contributor (ours:
// DaeContributor::kOurs); lines end with CR LF. Then:
// - one effect and one material per colour, both named ColourName (the
//   effect's id adds "-fx"), with the default document's colour values;
// - one node per layer key in use, its id and name the XmlNameOf its shown
//   name (LayerDisplayNames) because the schema allows only XML names there (an id taken already
//   gets "-L" and the layer key's two hex digits, then "-2", "-3" ...); the
//   name as the drawing gives it follows in the node's <extra> (technique
//   profile "vilk25d", element <layer_name>);
// - per layer key one geometry "L<hh>": the layer's positions welded
//   (bitwise-equal coordinates share one, whatever their colour), then per
//   colour and material in order one <triangles> (quadrilaterals as p1 p2
//   p3 and p1 p3 p4) with unit normals (the layer's distinct ones, each the
//   shortest text of a 32-bit float) and one <lines>; a triangle whose
//   corners lie on one line (or on one point) has no direction and gets
//   0 0 1. One geometry per node is what every importer keeps (Godot's
//   takes only the first instance of a node);
// - groups by the colour as written: keys that differ only beyond the 24
//   bits of RRGGBB are one colour here (the default document keeps them
//   apart);
// - no text node longer than `max_text` bytes: a geometry that would pass
//   it is split into several ("L<hh>-2" ...), the first instanced by the
//   layer's node, each further one by a child node of its own (the layer
//   node's id with "-2", "-3" ...).
// `progress` hears of every layer written, the work
// counting its items. kNotFinite when a value is not finite: what was
// written is a partial document that must not be kept.
WriteStatus WriteCompactDaeDocument(const T3DEntData& model, double q, int32_t decimals,
                                    const LayerNames& names, std::string_view created,
                                    std::string_view modified, const ByteSink& sink,
                                    const WriteProgress& progress = {},
                                    size_t max_text = kMaxDaeTextBytes);

// The same document appended to `out` in memory (tests); false when a value
// is not finite.
bool BuildCompactDaeDocument(const T3DEntData& model, double q, int32_t decimals,
                             const LayerNames& names, std::string_view created,
                             std::string_view modified, std::string& out,
                             size_t max_text = kMaxDaeTextBytes);

}  // namespace vilk
