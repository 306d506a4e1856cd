#include "export/CompactDae.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <functional>
#include <set>
#include <unordered_map>
#include <span>
#include <vector>

#include "export/DaeDocument.h"
#include "export/DaeText.h"
#include "export/NumberFormat.h"
#include "export/ScaledTextCache.h"
#include "export/MeshPreparation.h"
#include "export/XmlText.h"

namespace vilk {

namespace {

constexpr uint32_t kNotInChunk = UINT32_MAX;
constexpr size_t kTagSpace = 16;

std::string Hex2(uint8_t v) {
  std::string s;
  AppendHex(s, v, 2);
  return s;
}

void Line(std::string& out, int indent, std::string_view text) { AppendLine(out, indent, text); }

size_t Digits(uint64_t v) {
  size_t n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

// The bits of a unit normal, for finding it again within a chunk.
struct NormalKey {
  uint32_t bits[3];
  bool operator==(const NormalKey& o) const {
    return bits[0] == o.bits[0] && bits[1] == o.bits[1] && bits[2] == o.bits[2];
  }
};
struct NormalKeyHash {
  size_t operator()(const NormalKey& k) const {
    return (size_t{k.bits[0]} * 0x9E3779B1u) ^ (size_t{k.bits[1]} * 0x85EBCA77u) ^ k.bits[2];
  }
};

// One layer on its way into one geometry (or, where a text node would pass
// the limit, several): the layer's positions, the normals of its faces, and
// a <triangles> and a <lines> element per colour and material. Consumers
// that keep only one geometry per node (Godot's) then keep the whole layer.
class LayerWriter {
 public:
  // `drain` is called after every geometry; `put` hands on a text node's
  // text after what `out` holds (without copying it there). False from
  // either (the bytes could not be handed on) stops the writing.
  LayerWriter(double q, int32_t n, size_t max_text, std::function<bool()> drain,
              std::function<bool(std::string_view)> put)
      : numbers_(q, n, true), max_(max_text), drain_(std::move(drain)), put_(std::move(put)) {}

  // Writes the geometries of `layer` (welded over the whole layer, faces as
  // triangles with normals) to `out` and returns their ids with the
  // materials each binds; false when a coordinate is not finite or the
  // drain failed.
  bool Write(const LayerMesh& layer, std::string& out,
             std::vector<std::pair<std::string, std::vector<std::string>>>& geometries) {
    base_id_ = "L" + Hex2(layer.layer);
    out_ = &out;
    geometries_ = &geometries;
    chunk_ = 0;
    points_ = &layer.positions[0].points;
    pos_used_.clear();
    pos_local_.assign(points_->size(), kNotInChunk);
    StartChunk();
    for (const GroupMesh& gm : layer.groups) {
      material_ = ColourName(gm.group->colour);
      for (size_t tri = 0; tri < gm.face_normal.size(); ++tri) {
        if (!Add(gm.faces.data() + 3 * tri, 3, &gm.normals[gm.face_normal[tri]])) return false;
      }
      for (size_t l = 0; l + 1 < gm.lines.size(); l += 2)
        if (!Add(gm.lines.data() + l, 2, nullptr)) return false;
    }
    return Flush();
  }

 private:
  // A material's elements within the chunk.
  struct Elements {
    std::string material;
    std::string tri_text, line_text;
    size_t tri_count = 0, line_count = 0;
  };

  void StartChunk() {
    for (const uint32_t v : pos_used_) pos_local_[v] = kNotInChunk;
    pos_used_.clear();
    nrm_local_.clear();
    nrm_count_ = 0;
    pos_text_.clear();
    nrm_text_.clear();
    // The elements' texts keep their room for the next chunk.
    elements_used_ = 0;
  }

  bool PointText(uint32_t v, std::string& s) {
    const T3DPoint& p = (*points_)[v];
    char text[3 * kMaxDecimalText];
    char* at = text;
    for (const double c : {p.x, p.y, p.z}) {
      if (at != text) *at++ = ' ';
      at = numbers_.Write(at, c);
      if (at == nullptr) return false;
    }
    s.append(text, at);
    s += kDaeEol;
    return true;
  }

  static void NormalText(const Float3& n, std::string& s) {
    char buf[64];
    for (size_t k = 0; k < 3; ++k) {
      const auto r = std::to_chars(buf, buf + sizeof buf, n[k]);
      s.append(buf, r.ptr);
      s += k < 2 ? std::string_view(" ") : kDaeEol;
    }
  }

  static NormalKey KeyOf(const Float3& n) {
    NormalKey k;
    std::memcpy(k.bits, n.data(), sizeof k.bits);
    return k;
  }

  // The new position and normal texts a primitive of `count` corners adds
  // to the chunk; false when a coordinate is not finite.
  bool Measure(const uint32_t* v, size_t count, const Float3* normal, std::string& pos,
               std::string& nrm) {
    pos.clear();
    nrm.clear();
    for (size_t i = 0; i < count; ++i) {
      const bool repeated = std::find(v, v + i, v[i]) != v + i;
      if (pos_local_[v[i]] == kNotInChunk && !repeated && !PointText(v[i], pos)) return false;
    }
    if (normal && nrm_local_.count(KeyOf(*normal)) == 0) NormalText(*normal, nrm);
    return true;
  }

  // The current material's elements in this chunk, begun when it is
  // another's.
  Elements* Last() { return elements_used_ == 0 ? nullptr : &elements_[elements_used_ - 1]; }
  Elements& Current() {
    if (Elements* e = Last(); e && e->material == material_) return *e;
    if (elements_used_ == elements_.size()) elements_.emplace_back();
    Elements& e = elements_[elements_used_++];
    e.material = material_;
    e.tri_text.clear();
    e.line_text.clear();
    e.tri_count = e.line_count = 0;
    return e;
  }

  bool Add(const uint32_t* v, size_t count, const Float3* normal) {
    if (!Measure(v, count, normal, pos_scratch_, nrm_scratch_)) return false;
    // Every index of the primitive with the digits of the largest it can get.
    const size_t index_bound =
        count * (normal ? 2 : 1) * (Digits(pos_used_.size() + count) + 1) + 2;
    // The text node also holds the line break after its opening tag and
    // the indent of its closing one.
    const size_t room = max_ > kTagSpace ? max_ - kTagSpace : 0;
    const Elements* e = Last() && Last()->material == material_ ? Last() : nullptr;
    const size_t idx_size = e ? (normal ? e->tri_text.size() : e->line_text.size()) : 0;
    const bool full = pos_text_.size() + pos_scratch_.size() > room ||
                      nrm_text_.size() + nrm_scratch_.size() > room ||
                      idx_size + index_bound > room;
    if (full && !pos_used_.empty()) {
      if (!Flush()) return false;
      StartChunk();
      if (!Measure(v, count, normal, pos_scratch_, nrm_scratch_)) return false;
    }
    pos_text_ += pos_scratch_;
    nrm_text_ += nrm_scratch_;
    Elements& el = Current();
    std::string& idx = normal ? el.tri_text : el.line_text;
    uint32_t n_local = 0;
    if (normal) {
      const auto [it, added] = nrm_local_.try_emplace(KeyOf(*normal), nrm_count_);
      if (added) ++nrm_count_;
      n_local = it->second;
    }
    // The primitive's indices made on the stack and appended once.
    char buf[3 * 2 * 11 + 2];
    char* at = buf;
    for (size_t i = 0; i < count && i < 3; ++i) {
      if (pos_local_[v[i]] == kNotInChunk) {
        pos_local_[v[i]] = static_cast<uint32_t>(pos_used_.size());
        pos_used_.push_back(v[i]);
      }
      if (i > 0) *at++ = ' ';
      at = std::to_chars(at, at + 10, pos_local_[v[i]]).ptr;
      if (normal) {
        *at++ = ' ';
        at = std::to_chars(at, at + 10, n_local).ptr;
      }
    }
    idx.append(buf, at);
    idx += kDaeEol;
    ++(normal ? el.tri_count : el.line_count);
    return true;
  }

  // Writes the chunk as one geometry and drains; false when that failed.
  bool Flush() {
    if (pos_used_.empty()) return true;
    ++chunk_;
    const std::string id = chunk_ == 1 ? base_id_ : base_id_ + "-" + std::to_string(chunk_);
    const std::span<const Elements> elements(elements_.data(), elements_used_);
    std::vector<std::string> materials;
    for (const Elements& e : elements)
      if (std::find(materials.begin(), materials.end(), e.material) == materials.end())
        materials.push_back(e.material);
    geometries_->emplace_back(id, std::move(materials));
    std::string& o = *out_;
    Line(o, 2, "<geometry id=\"" + id + "\" name=\"" + id + "\">");
    Line(o, 4, "<mesh>");
    if (!Source(id + "-Pos", pos_used_.size(), pos_text_)) return false;
    if (nrm_count_ > 0 && !Source(id + "-Nrm", nrm_count_, nrm_text_)) return false;
    Line(o, 6, "<vertices id=\"" + id + "-Vtx\">");
    Line(o, 8, "<input semantic=\"POSITION\" source=\"#" + id + "-Pos\"/>");
    Line(o, 6, "</vertices>");
    for (const Elements& e : elements) {
      if (e.tri_count > 0) {
        Line(o, 6,
             "<triangles count=\"" + std::to_string(e.tri_count) + "\" material=\"" + e.material +
                 "\">");
        Line(o, 8, "<input offset=\"0\" semantic=\"VERTEX\" source=\"#" + id + "-Vtx\"/>");
        Line(o, 8, "<input offset=\"1\" semantic=\"NORMAL\" source=\"#" + id + "-Nrm\"/>");
        Line(o, 8, "<p>");
        if (!put_(e.tri_text)) return false;
        Line(o, 8, "</p>");
        Line(o, 6, "</triangles>");
      }
      if (e.line_count > 0) {
        Line(o, 6,
             "<lines count=\"" + std::to_string(e.line_count) + "\" material=\"" + e.material +
                 "\">");
        Line(o, 8, "<input offset=\"0\" semantic=\"VERTEX\" source=\"#" + id + "-Vtx\"/>");
        Line(o, 8, "<p>");
        if (!put_(e.line_text)) return false;
        Line(o, 8, "</p>");
        Line(o, 6, "</lines>");
      }
    }
    Line(o, 4, "</mesh>");
    Line(o, 2, "</geometry>");
    return drain_();
  }

  bool Source(const std::string& id, size_t count, const std::string& text) {
    AppendSourceHead(*out_, id, count);
    if (!put_(text)) return false;
    AppendSourceTail(*out_, id, count, false);
    return true;
  }

  ScaledTextCache numbers_;
  size_t max_;
  std::function<bool()> drain_;
  std::function<bool(std::string_view)> put_;

  std::string base_id_, material_;
  std::string* out_ = nullptr;
  std::vector<std::pair<std::string, std::vector<std::string>>>* geometries_ = nullptr;
  int chunk_ = 0;

  // The layer's welded positions.
  const std::vector<T3DPoint>* points_ = nullptr;

  // The chunk: local numbers of the layer's vertices and of the normals in
  // it, its texts, and its elements by material in the order begun.
  std::vector<uint32_t> pos_local_, pos_used_;
  std::unordered_map<NormalKey, uint32_t, NormalKeyHash> nrm_local_;
  uint32_t nrm_count_ = 0;
  std::string pos_text_, nrm_text_, pos_scratch_, nrm_scratch_;
  std::vector<Elements> elements_;  // the first elements_used_ are the chunk's
  size_t elements_used_ = 0;
};

void Effects(std::string& out, const LayerGroups& t) {
  Line(out, 0, "<library_effects>");
  for (const uint32_t colour : t.colours) {
    const std::string name = ColourName(colour);
    AppendEffect(out, "id=\"" + name + "-fx\" name=\"" + name + "\"", UnpackColour(colour),
                 (colour & kSurfaceMaterial) != 0);
  }
  Line(out, 0, "</library_effects>");
  Line(out, 0, "<library_materials>");
  for (const uint32_t colour : t.colours) {
    const std::string name = ColourName(colour);
    Line(out, 2, "<material id=\"" + name + "\" name=\"" + name + "\">");
    Line(out, 4, "<instance_effect url=\"#" + name + "-fx\"/>");
    Line(out, 2, "</material>");
  }
  Line(out, 0, "</library_materials>");
}

struct LayerNode {
  uint8_t layer = 0;
  // The layer's geometries (one unless a text node would pass the limit),
  // each with the materials it binds.
  std::vector<std::pair<std::string, std::vector<std::string>>> geometries;
};

void InstanceGeometry(std::string& out, int indent, const std::string& id,
                      const std::vector<std::string>& materials) {
  Line(out, indent, "<instance_geometry url=\"#" + id + "\">");
  Line(out, indent + 2, "<bind_material>");
  Line(out, indent + 4, "<technique_common>");
  for (const std::string& material : materials)
    Line(out, indent + 6,
         "<instance_material symbol=\"" + material + "\" target=\"#" + material + "\"/>");
  Line(out, indent + 4, "</technique_common>");
  Line(out, indent + 2, "</bind_material>");
  Line(out, indent, "</instance_geometry>");
}

// An id made from `base` that `ids` does not hold yet, taken into it: the
// layer key, then a number, appended where needed.
std::string FreeId(const std::string& base, uint8_t layer, std::set<std::string>& ids) {
  std::string id = base;
  if (ids.count(id) > 0) id += "-L" + Hex2(layer);
  for (int k = 2; ids.count(id) > 0; ++k) id = base + "-L" + Hex2(layer) + "-" + std::to_string(k);
  ids.insert(id);
  return id;
}

void Scene(std::string& out, const std::vector<LayerNode>& nodes, const LayerNames& names,
           std::set<std::string>& ids) {
  Line(out, 0, "<library_visual_scenes>");
  Line(out, 2, "<visual_scene id=\"DefaultScene\">");
  std::vector<uint8_t> keys;
  for (const LayerNode& node : nodes) keys.push_back(node.layer);
  const std::vector<LayerDisplayName> shown = LayerDisplayNames(names, keys);
  for (size_t n = 0; n < nodes.size(); ++n) {
    const LayerNode& node = nodes[n];
    const std::string& name = shown[n].exact;
    // assimp names a node by its id, so the id is the name too.
    const std::string node_id = FreeId(XmlNameOf(shown[n].Joined()), node.layer, ids);
    Line(out, 4, "<node id=\"" + node_id + "\" name=\"" + node_id + "\">");
    // One geometry instance per node: importers that keep only the first
    // (Godot's) keep a layer split for its size as well.
    for (size_t g = 0; g < node.geometries.size(); ++g) {
      const auto& [id, materials] = node.geometries[g];
      if (g == 0) {
        InstanceGeometry(out, 6, id, materials);
        continue;
      }
      const std::string part = FreeId(node_id + "-" + std::to_string(g + 1), node.layer, ids);
      Line(out, 6, "<node id=\"" + part + "\" name=\"" + part + "\">");
      InstanceGeometry(out, 8, id, materials);
      Line(out, 6, "</node>");
    }
    Line(out, 6, "<extra>");
    Line(out, 8, "<technique profile=\"vilk25d\">");
    Line(out, 10, "<layer_name>" + XmlEscaped(name) + "</layer_name>");
    Line(out, 8, "</technique>");
    Line(out, 6, "</extra>");
    Line(out, 4, "</node>");
  }
  Line(out, 2, "</visual_scene>");
  Line(out, 0, "</library_visual_scenes>");
  Line(out, 0, "<scene>");
  Line(out, 2, "<instance_visual_scene url=\"#DefaultScene\"/>");
  Line(out, 0, "</scene>");
  Line(out, 0, "</COLLADA>");
}

}  // namespace

WriteStatus WriteCompactDaeDocument(const T3DEntData& model, double q, int32_t decimals,
                                    const LayerNames& names, std::string_view created,
                                    std::string_view modified, const ByteSink& sink,
                                    const WriteProgress& progress, size_t max_text) {
  const LayerGroups t = GroupByLayerAndColour(model);
  const uint64_t total = t.faces.size() + t.lines.size();
  uint64_t done = 0;
  if (progress) progress(0, total);
  std::string out;
  bool sunk = true;
  // Handed on a megabyte or more at a time, so the document is never whole
  // in memory.
  const auto drain = [&](bool all) {
    if (sunk && (all || out.size() >= kPieceBytes)) {
      sunk = sink(out);
      out.clear();
    }
    return sunk;
  };
  AppendDaeHead(out, created, modified, DaeContributor::kOurs);
  Effects(out, t);
  Line(out, 0, "<library_geometries>");
  std::vector<LayerNode> nodes;
  bool written = true;
  // A text node's text joins `out` when small, else follows it to the sink
  // as it is.
  const auto put = [&](std::string_view text) {
    if (out.size() + text.size() < kPieceBytes) {
      out += text;
      return true;
    }
    if (sunk && !out.empty()) sunk = sink(out);
    out.clear();
    return sunk = sunk && sink(text);
  };
  LayerWriter writer(q, std::clamp(decimals, int32_t{0}, kMaxDecimals), max_text,
                     [&] { return drain(false); }, put);
  const MeshStatus status =
      ForEachLayerMesh(model, t, kCompactDaeMesh, q, {}, [&](const LayerMesh& layer) {
        nodes.push_back({layer.layer, {}});
        if (!writer.Write(layer, out, nodes.back().geometries)) return written = false;
        for (const GroupMesh& gm : layer.groups) done += gm.group->face_count + gm.group->line_count;
        if (progress) progress(done, total);
        return true;
      });
  if (!written) return sunk ? WriteStatus::kNotFinite : WriteStatus::kSinkFailed;
  if (status == MeshStatus::kTooMany)
    return {WriteStatus::kRefused, "a layer holds 4 294 967 295 corners or more"};
  Line(out, 0, "</library_geometries>");
  // Every id of the document, so that a node's id taken from a layer name
  // cannot repeat one.
  std::set<std::string> ids{"DefaultScene"};
  for (const uint32_t colour : t.colours)
    ids.insert({ColourName(colour), ColourName(colour) + "-fx"});
  for (const LayerNode& node : nodes)
    for (const auto& g : node.geometries)
      for (const char* suffix : {"", "-Pos", "-Pos-array", "-Nrm", "-Nrm-array", "-Vtx"})
        ids.insert(g.first + suffix);
  Scene(out, nodes, names, ids);
  if (!drain(true)) return WriteStatus::kSinkFailed;
  if (progress) progress(total, total);
  return WriteStatus::kDone;
}

bool BuildCompactDaeDocument(const T3DEntData& model, double q, int32_t decimals,
                             const LayerNames& names, std::string_view created,
                             std::string_view modified, std::string& out, size_t max_text) {
  const ByteSink append = [&out](std::string_view bytes) {
    out += bytes;
    return true;
  };
  return WriteCompactDaeDocument(model, q, decimals, names, created, modified, append, {},
                                 max_text) == WriteStatus::kDone;
}

}  // namespace vilk
