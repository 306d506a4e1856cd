#include "export/CompactDae.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <span>
#include <vector>

#include "export/DaeDocument.h"
#include "export/DaeText.h"
#include "export/NumberFormat.h"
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

// One layer-and-colour group on its way into one or more geometries: the
// welded vertices and normals, and the chunk being filled.
class GroupWriter {
 public:
  // `drain` is called after every geometry; false (the bytes could not be
  // handed on) stops the writing.
  GroupWriter(double q, int32_t n, size_t max_text, std::function<bool()> drain)
      : q_(q), n_(n), max_(max_text), drain_(std::move(drain)) {}

  // Writes the geometries of `gm` (its faces triangles, with normals) to
  // `out` and returns their ids; false when a coordinate is not finite or
  // the drain failed.
  bool Write(const GroupMesh& gm, const MeshPositions& positions, std::string& out,
             std::vector<std::string>& ids) {
    const LayerColourGroup& g = *gm.group;
    base_id_ = "L" + Hex2(g.layer) + ((g.colour & kSurfaceMaterial) != 0 ? "S" : "") +
               ColourName(WrittenColour(g.colour)).substr(5);
    material_ = ColourName(g.colour);
    out_ = &out;
    ids_ = &ids;
    chunk_ = 0;
    points_ = &positions.points;
    normals_ = &gm.normals;
    // The last group's chunk named vertices of its own numbering: forget
    // them, or StartChunk would reset entries past the new tables' ends.
    pos_used_.clear();
    nrm_used_.clear();
    pos_local_.assign(positions.size(), kNotInChunk);
    nrm_local_.assign(gm.normals.size(), kNotInChunk);
    StartChunk();
    for (size_t tri = 0; tri < gm.face_normal.size(); ++tri) {
      const uint32_t* v = gm.faces.data() + 3 * tri;
      if (!Add(v, 3, gm.face_normal[tri])) return false;
    }
    for (size_t l = 0; l + 1 < gm.lines.size(); l += 2)
      if (!Add(gm.lines.data() + l, 2, kNotInChunk)) return false;
    return Flush();
  }

 private:
  void StartChunk() {
    for (const uint32_t v : pos_used_) pos_local_[v] = kNotInChunk;
    for (const uint32_t v : nrm_used_) nrm_local_[v] = kNotInChunk;
    pos_used_.clear();
    nrm_used_.clear();
    pos_text_.clear();
    nrm_text_.clear();
    tri_text_.clear();
    line_text_.clear();
    tri_count_ = line_count_ = 0;
  }

  bool PointText(uint32_t v, std::string& s) {
    const T3DPoint& p = (*points_)[v];
    bool ok = AppendScaledShort(s, p.x, q_, n_);
    s += ' ';
    ok = AppendScaledShort(s, p.y, q_, n_) && ok;
    s += ' ';
    ok = AppendScaledShort(s, p.z, q_, n_) && ok;
    s += kDaeEol;
    return ok;
  }

  void NormalText(uint32_t v, std::string& s) {
    char buf[64];
    for (size_t k = 0; k < 3; ++k) {
      const auto r = std::to_chars(buf, buf + sizeof buf, (*normals_)[v][k]);
      s.append(buf, r.ptr);
      s += k < 2 ? std::string_view(" ") : kDaeEol;
    }
  }

  // The new position and normal texts a primitive of `count` corners adds
  // to the chunk; false when a coordinate is not finite.
  bool Measure(const uint32_t* v, size_t count, uint32_t normal, std::string& pos,
               std::string& nrm) {
    pos.clear();
    nrm.clear();
    for (size_t i = 0; i < count; ++i) {
      const bool repeated = std::find(v, v + i, v[i]) != v + i;
      if (pos_local_[v[i]] == kNotInChunk && !repeated && !PointText(v[i], pos)) return false;
    }
    if (normal != kNotInChunk && nrm_local_[normal] == kNotInChunk) NormalText(normal, nrm);
    return true;
  }

  bool Add(const uint32_t* v, size_t count, uint32_t normal) {
    std::string& idx = normal != kNotInChunk ? tri_text_ : line_text_;
    if (!Measure(v, count, normal, pos_scratch_, nrm_scratch_)) return false;
    // Every index of the primitive with the digits of the largest it can get.
    const size_t index_bound =
        count * (normal != kNotInChunk ? 2 : 1) * (Digits(pos_used_.size() + count) + 1) + 2;
    // The text node also holds the line break after its opening tag and
    // the indent of its closing one.
    const size_t room = max_ > kTagSpace ? max_ - kTagSpace : 0;
    const bool full = pos_text_.size() + pos_scratch_.size() > room ||
                      nrm_text_.size() + nrm_scratch_.size() > room ||
                      idx.size() + index_bound > room;
    if (full && !pos_used_.empty()) {
      if (!Flush()) return false;
      StartChunk();
      if (!Measure(v, count, normal, pos_scratch_, nrm_scratch_)) return false;
    }
    pos_text_ += pos_scratch_;
    nrm_text_ += nrm_scratch_;
    uint32_t n_local = 0;
    if (normal != kNotInChunk) {
      if (nrm_local_[normal] == kNotInChunk) {
        nrm_local_[normal] = static_cast<uint32_t>(nrm_used_.size());
        nrm_used_.push_back(normal);
      }
      n_local = nrm_local_[normal];
    }
    for (size_t i = 0; i < count; ++i) {
      if (pos_local_[v[i]] == kNotInChunk) {
        pos_local_[v[i]] = static_cast<uint32_t>(pos_used_.size());
        pos_used_.push_back(v[i]);
      }
      if (i > 0) idx += ' ';
      AppendUnsigned(idx, pos_local_[v[i]]);
      if (normal != kNotInChunk) {
        idx += ' ';
        AppendUnsigned(idx, n_local);
      }
    }
    idx += kDaeEol;
    ++(normal != kNotInChunk ? tri_count_ : line_count_);
    return true;
  }

  // Writes the chunk as one geometry and drains; false when that failed.
  bool Flush() {
    if (pos_used_.empty()) return true;
    ++chunk_;
    const std::string id = chunk_ == 1 ? base_id_ : base_id_ + "-" + std::to_string(chunk_);
    ids_->push_back(id);
    std::string& o = *out_;
    const std::string v = std::to_string(pos_used_.size());
    Line(o, 2, "<geometry id=\"" + id + "\" name=\"" + id + "\">");
    Line(o, 4, "<mesh>");
    Source(id + "-Pos", pos_used_.size(), pos_text_);
    if (tri_count_ > 0) Source(id + "-Nrm", nrm_used_.size(), nrm_text_);
    Line(o, 6, "<vertices id=\"" + id + "-Vtx\">");
    Line(o, 8, "<input semantic=\"POSITION\" source=\"#" + id + "-Pos\"/>");
    Line(o, 6, "</vertices>");
    if (tri_count_ > 0) {
      Line(o, 6,
           "<triangles count=\"" + std::to_string(tri_count_) + "\" material=\"" + material_ +
               "\">");
      Line(o, 8, "<input offset=\"0\" semantic=\"VERTEX\" source=\"#" + id + "-Vtx\"/>");
      Line(o, 8, "<input offset=\"1\" semantic=\"NORMAL\" source=\"#" + id + "-Nrm\"/>");
      Line(o, 8, "<p>");
      o += tri_text_;
      Line(o, 8, "</p>");
      Line(o, 6, "</triangles>");
    }
    if (line_count_ > 0) {
      Line(o, 6,
           "<lines count=\"" + std::to_string(line_count_) + "\" material=\"" + material_ + "\">");
      Line(o, 8, "<input offset=\"0\" semantic=\"VERTEX\" source=\"#" + id + "-Vtx\"/>");
      Line(o, 8, "<p>");
      o += line_text_;
      Line(o, 8, "</p>");
      Line(o, 6, "</lines>");
    }
    Line(o, 4, "</mesh>");
    Line(o, 2, "</geometry>");
    return drain_();
  }

  void Source(const std::string& id, size_t count, const std::string& text) {
    AppendSourceHead(*out_, id, count);
    *out_ += text;
    AppendSourceTail(*out_, id, count, false);
  }

  double q_;
  int32_t n_;
  size_t max_;
  std::function<bool()> drain_;

  std::string base_id_, material_;
  std::string* out_ = nullptr;
  std::vector<std::string>* ids_ = nullptr;
  int chunk_ = 0;

  // The group's welded positions and normals.
  const std::vector<T3DPoint>* points_ = nullptr;
  const std::vector<Float3>* normals_ = nullptr;

  // The chunk: local numbers of the group's vertices and normals in it.
  std::vector<uint32_t> pos_local_, nrm_local_, pos_used_, nrm_used_;
  std::string pos_text_, nrm_text_, tri_text_, line_text_, pos_scratch_, nrm_scratch_;
  size_t tri_count_ = 0, line_count_ = 0;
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
  std::vector<std::pair<std::string, std::string>> geometries;  // id, material
};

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
    // assimp names a node by its id, so the id is the name too; an XML name
    // taken already gets the layer key, then a number.
    const std::string base = XmlNameOf(shown[n].Joined());
    std::string node_id = base;
    if (ids.count(node_id) > 0) node_id += "-L" + Hex2(node.layer);
    for (int k = 2; ids.count(node_id) > 0; ++k)
      node_id = base + "-L" + Hex2(node.layer) + "-" + std::to_string(k);
    ids.insert(node_id);
    Line(out, 4, "<node id=\"" + node_id + "\" name=\"" + node_id + "\">");
    for (const auto& [id, material] : node.geometries) {
      Line(out, 6, "<instance_geometry url=\"#" + id + "\">");
      Line(out, 8, "<bind_material>");
      Line(out, 10, "<technique_common>");
      Line(out, 12,
           "<instance_material symbol=\"" + material + "\" target=\"#" + material + "\"/>");
      Line(out, 10, "</technique_common>");
      Line(out, 8, "</bind_material>");
      Line(out, 6, "</instance_geometry>");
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
  GroupWriter writer(q, std::clamp(decimals, int32_t{0}, kMaxDecimals), max_text,
                     [&] { return drain(false); });
  bool written = true;
  const MeshStatus status =
      ForEachLayerMesh(model, t, kCompactDaeMesh, q, {}, [&](const LayerMesh& layer) {
        nodes.push_back({layer.layer, {}});
        for (const GroupMesh& gm : layer.groups) {
          std::vector<std::string> ids;
          if (!writer.Write(gm, layer.positions[gm.face_positions], out, ids))
            return written = false;
          for (std::string& id : ids)
            nodes.back().geometries.emplace_back(std::move(id), ColourName(gm.group->colour));
          done += gm.group->face_count + gm.group->line_count;
          if (progress) progress(done, total);
        }
        return true;
      });
  if (!written) return sunk ? WriteStatus::kNotFinite : WriteStatus::kSinkFailed;
  if (status == MeshStatus::kTooMany)
    return {WriteStatus::kRefused, "a layer's colour holds 4 294 967 295 corners or more"};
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
