#include "export/GlbDocument.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "export/ColourGroups.h"
#include "export/ModelBounds.h"

namespace vilk {

namespace {

// The container's lengths are 32-bit; leave room for the JSON chunk.
constexpr size_t kMaxBinary = size_t{0xFFFFFFFF} - (size_t{64} << 20);

// An ostream that appends to a string, so the container is written once
// into the caller's buffer instead of a stringstream and a copy.
class AppendBuf : public std::streambuf {
 public:
  explicit AppendBuf(std::string& out) : out_(out) {}

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    out_.append(s, static_cast<size_t>(n));
    return n;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) out_ += traits_type::to_char_type(c);
    return traits_type::not_eof(c);
  }

 private:
  std::string& out_;
};

// The binary chunk in blocks, so that growing it never copies what it
// holds; the blocks go to the sink as they are.
class ByteBlocks {
 public:
  size_t size() const { return size_; }
  const std::vector<std::string>& blocks() const { return blocks_; }

  void Append(const void* data, size_t n) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
      if (blocks_.empty() || blocks_.back().size() == kBlock) {
        blocks_.emplace_back();
        blocks_.back().reserve(kBlock);
      }
      const size_t take = std::min(n, kBlock - blocks_.back().size());
      blocks_.back().append(p, take);
      p += take;
      n -= take;
      size_ += take;
    }
  }
  // Zeros up to the next multiple of 4.
  void PadTo4() {
    static constexpr char kZeros[4] = {};
    Append(kZeros, (4 - size_ % 4) % 4);
  }

 private:
  static constexpr size_t kBlock = size_t{4} << 20;
  std::vector<std::string> blocks_;
  size_t size_ = 0;
};

void AppendUint32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

double SrgbToLinear(uint32_t c) {
  const double v = c / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

constexpr const char* kTooLarge = "a coordinate is too large for a 32-bit float";
constexpr const char* kNotFinite = kGlbNotFiniteReason;
constexpr const char* kTooMany = "the model is too large for a .glb file (4 GiB)";

// The layer's exact name beside the shown one, and the shown name's two
// parts (the page lists layers under their groups).
tinygltf::Value LayerExtras(const LayerDisplayName& d) {
  tinygltf::Value::Object o;
  o["layer_name"] = tinygltf::Value(d.exact);
  o["group"] = tinygltf::Value(d.group);
  o["layer"] = tinygltf::Value(d.layer);
  return tinygltf::Value(std::move(o));
}

// Bytes handed on in order, counted; a view's start padded to 4 bytes.
class BinWriter {
 public:
  explicit BinWriter(const ByteSink& sink) : sink_(sink) {}
  size_t size() const { return size_; }
  bool Put(const void* data, size_t n) {
    size_ += n;
    return n == 0 || sink_({static_cast<const char*>(data), n});
  }
  bool PadTo4() {
    static constexpr char kZeros[4] = {};
    return Put(kZeros, (4 - size_ % 4) % 4);
  }

 private:
  const ByteSink& sink_;
  size_t size_ = 0;
};

class GlbBuilder {
 public:
  GlbBuilder(const T3DEntData& m, double q, const LayerGroups& t) : m_(m), q_(q), t_(t) {}

  // The centre of the scaled model (Z up), from `box` (ModelBounds) when
  // given; false when not finite.
  bool FindCentre(const Bounds* box) {
    centre_ = LayeredCentre(m_, t_, q_, box);
    return std::isfinite(centre_.x) && std::isfinite(centre_.y) && std::isfinite(centre_.z);
  }

  // The document's JSON side, a group at a time: every primitive's buffer
  // views and accessors, the meshes, nodes and materials. With `held`, the
  // binary chunk is kept there as it is made (one pass); without, only its
  // layout is known and Stream makes it again for the sink, so that the
  // file is never held whole. `progress` hears of every group made, the
  // work counting its items, `passes` times over (the last call is
  // (total, total) once every pass is done).
  bool Describe(const LayerNames& names, std::string* error, const WriteProgress& progress,
                int passes, ByteBlocks* held) {
    total_ = passes * (t_.faces.size() + t_.lines.size());
    done_ = 0;
    progress_ = &progress;
    if (progress) progress(0, total_);
    gm_.asset.version = "2.0";
    gm_.asset.generator = "vilk25d";
    for (const uint32_t colour : t_.colours) gm_.materials.push_back(Material(colour));
    tinygltf::Node root;
    root.translation = {centre_.x, centre_.z, -centre_.y};
    std::vector<uint8_t> keys;
    for (const LayerColourGroup& g : t_.groups)
      if (keys.empty() || keys.back() != g.layer) keys.push_back(g.layer);
    const std::vector<LayerDisplayName> shown = LayerDisplayNames(names, keys);
    const ByteSink keep = [held](std::string_view bytes) {
      held->Append(bytes.data(), bytes.size());
      return true;
    };
    BinWriter kept(keep);
    size_t k = 0;
    tinygltf::Mesh mesh;
    const auto end_layer = [&] {
      tinygltf::Node node;
      node.name = mesh.name;
      node.extras = LayerExtras(shown[k]);
      node.mesh = static_cast<int>(gm_.meshes.size());
      // + 1: the root is put in front of the layer nodes below.
      root.children.push_back(static_cast<int>(gm_.nodes.size()) + 1);
      gm_.meshes.push_back(std::move(mesh));
      gm_.nodes.push_back(std::move(node));
      mesh = {};
      ++k;
    };
    bool started = false;
    uint8_t layer = 0;
    const MeshStatus status =
        ForEachGroupMesh(m_, t_, kGlbMesh, q_, centre_, [&](const LayerMesh& part) {
          if (started && part.layer != layer) end_layer();
          if (!started || part.layer != layer) mesh.name = shown[k].Joined();
          started = true;
          layer = part.layer;
          const GroupMesh& g = part.groups[0];
          const int material = static_cast<int>(g.group->material);
          if (!g.faces.empty() &&
              !AddPrimitive(mesh, g.faces, part.positions[g.face_positions].floats,
                            TINYGLTF_MODE_TRIANGLES, material, error))
            return false;
          if (!g.lines.empty() &&
              !AddPrimitive(mesh, g.lines, part.positions[g.line_positions].floats,
                            TINYGLTF_MODE_LINE, material, error))
            return false;
          if (held && !Emit(part, kept)) return false;
          Made(*g.group);
          return true;
        });
    if (status == MeshStatus::kTooLarge && error) *error = kTooLarge;
    if (status == MeshStatus::kTooMany && error) *error = kTooMany;
    if (status != MeshStatus::kDone) return false;
    if (started) end_layer();
    gm_.nodes.insert(gm_.nodes.begin(), std::move(root));
    tinygltf::Scene scene;
    scene.nodes = {0};
    gm_.scenes.push_back(std::move(scene));
    gm_.defaultScene = 0;
    // The buffer's bytes stay out of tinygltf's model: it would copy them.
    gm_.buffers.emplace_back();
    return true;
  }

  // The binary chunk made again, group by group, straight to `sink`: the
  // same bytes as Describe laid out (the model has not changed), checked
  // by their count.
  WriteStatus Stream(const ByteSink& sink) {
    BinWriter out(sink);
    bool sunk = true;
    const MeshStatus status =
        ForEachGroupMesh(m_, t_, kGlbMesh, q_, centre_, [&](const LayerMesh& part) {
          if (!(sunk = Emit(part, out))) return false;
          Made(*part.groups[0].group);
          return true;
        });
    if (!sunk) return WriteStatus::kSinkFailed;
    if (status != MeshStatus::kDone || out.size() != bin_size_)
      return {WriteStatus::kRefused, "the model changed while it was written"};
    return WriteStatus::kDone;
  }

  // The container in its parts: `head` (the header, the JSON chunk and the
  // binary chunk's header), then the binary chunk's bytes, then `tail` (its
  // padding). The JSON is tinygltf's, written for an empty buffer, with the
  // buffer's true length put in; the container around it is laid out as
  // tinygltf lays it out.
  bool Container(std::string& head, std::string& tail, std::string* error) {
    std::string json_only;
    {
      AppendBuf buf(json_only);
      std::ostream stream(&buf);
      tinygltf::TinyGLTF writer;
      if (!writer.WriteGltfSceneToStream(&gm_, stream, false, true) || !stream ||
          json_only.size() < 20) {
        if (error) *error = "the glTF container could not be written";
        return false;
      }
    }
    uint32_t json_length = 0;
    for (int i = 0; i < 4; ++i)
      json_length |= uint32_t{static_cast<unsigned char>(json_only[12 + i])} << (8 * i);
    std::string json = json_only.substr(20, json_length);
    while (!json.empty() && json.back() == ' ') json.pop_back();
    const size_t bin = bin_size_;
    if (bin > 0) {
      const std::string_view empty = "\"buffers\":[{\"byteLength\":0}]";
      const size_t at = json.find(empty);
      if (at == std::string::npos || json.find(empty, at + 1) != std::string::npos) {
        if (error) *error = "the glTF container could not be written";
        return false;
      }
      json.replace(at, empty.size(), "\"buffers\":[{\"byteLength\":" + std::to_string(bin) + "}]");
    }
    const size_t json_pad = (4 - json.size() % 4) % 4, bin_pad = (4 - bin % 4) % 4;
    const size_t total = 12 + 8 + json.size() + json_pad + (bin > 0 ? 8 + bin + bin_pad : 0);
    head.clear();
    head.reserve(28 + json.size() + json_pad);
    head += "glTF";
    AppendUint32(head, 2);
    AppendUint32(head, static_cast<uint32_t>(total));
    AppendUint32(head, static_cast<uint32_t>(json.size() + json_pad));
    AppendUint32(head, 0x4E4F534A);  // "JSON"
    head += json;
    head.append(json_pad, ' ');
    tail.clear();
    if (bin > 0) {
      AppendUint32(head, static_cast<uint32_t>(bin + bin_pad));
      AppendUint32(head, 0x004E4942);  // "BIN\0"
      tail.append(bin_pad, '\0');
    }
    return true;
  }

  size_t bin_size() const { return bin_size_; }

  // The last call of `progress`, for a writer whose passes are done.
  void Finished() const {
    if (*progress_) (*progress_)(total_, total_);
  }

 private:
  static tinygltf::Material Material(uint32_t colour) {
    tinygltf::Material mat;
    mat.name = ColourName(colour);
    const Rgb rgb = UnpackColour(colour);
    mat.pbrMetallicRoughness.baseColorFactor = {SrgbToLinear(rgb.red), SrgbToLinear(rgb.green),
                                                SrgbToLinear(rgb.blue), 1.0};
    mat.pbrMetallicRoughness.metallicFactor = 0.0;
    mat.pbrMetallicRoughness.roughnessFactor = 1.0;
    // tinygltf writes an empty array for an empty factor list.
    mat.emissiveFactor = {0.0, 0.0, 0.0};
    mat.doubleSided = true;
    return mat;
  }

  void Made(const LayerColourGroup& g) {
    done_ += g.face_count + g.line_count;
    if (*progress_ && done_ < total_) (*progress_)(done_, total_);
  }

  // A buffer view of `size` bytes, next in the binary chunk (4-byte
  // aligned); its index.
  int View(size_t size, int target) {
    bin_size_ = (bin_size_ + 3) / 4 * 4;
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bin_size_;
    view.byteLength = size;
    view.target = target;
    bin_size_ += size;
    gm_.bufferViews.push_back(view);
    return static_cast<int>(gm_.bufferViews.size()) - 1;
  }

  int Accessor(int view, int component, int type, size_t count) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.byteOffset = 0;
    a.componentType = component;
    a.type = type;
    a.count = count;
    gm_.accessors.push_back(std::move(a));
    return static_cast<int>(gm_.accessors.size()) - 1;
  }

  // Index 65 535 is the primitive restart value, which glTF forbids.
  static bool Narrow(const std::vector<Float3>& unique) { return unique.size() <= 65535; }

  // One primitive of the welded `unique` positions, its corners numbered
  // by `remap`: its views (indices, then positions) and accessors.
  bool AddPrimitive(tinygltf::Mesh& mesh, const std::vector<uint32_t>& remap,
                    const std::vector<Float3>& unique, int mode, int material, std::string* error) {
    if (bin_size_ > kMaxBinary) {
      if (error) *error = kTooMany;
      return false;
    }
    const size_t vertices = unique.size();
    Float3 lo = unique[0], hi = unique[0];
    for (const Float3& p : unique)
      for (size_t k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], p[k]);
        hi[k] = std::max(hi[k], p[k]);
      }
    tinygltf::Primitive prim;
    prim.mode = mode;
    prim.material = material;
    const bool narrow = Narrow(unique);
    prim.indices =
        Accessor(View(remap.size() * (narrow ? sizeof(uint16_t) : sizeof(uint32_t)),
                      TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                 narrow ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                 TINYGLTF_TYPE_SCALAR, remap.size());
    const int pos = Accessor(View(unique.size() * sizeof(Float3), TINYGLTF_TARGET_ARRAY_BUFFER),
                             TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertices);
    gm_.accessors[static_cast<size_t>(pos)].minValues = {lo[0], lo[1], lo[2]};
    gm_.accessors[static_cast<size_t>(pos)].maxValues = {hi[0], hi[1], hi[2]};
    prim.attributes["POSITION"] = pos;
    mesh.primitives.push_back(std::move(prim));
    return true;
  }

  // A group's bytes as AddPrimitive laid them out: per primitive its
  // indices (16-bit ones narrowed a piece at a time), then its positions.
  bool Emit(const LayerMesh& part, BinWriter& out) {
    const GroupMesh& g = part.groups[0];
    const auto primitive = [&](const std::vector<uint32_t>& remap,
                               const std::vector<Float3>& unique) {
      if (remap.empty()) return true;
      if (!out.PadTo4()) return false;
      if (Narrow(unique)) {
        for (size_t i = 0; i < remap.size(); i += narrow_.size()) {
          const size_t n = std::min(narrow_.size(), remap.size() - i);
          for (size_t j = 0; j < n; ++j) narrow_[j] = static_cast<uint16_t>(remap[i + j]);
          if (!out.Put(narrow_.data(), n * sizeof(uint16_t))) return false;
        }
      } else if (!out.Put(remap.data(), remap.size() * sizeof(uint32_t))) {
        return false;
      }
      return out.PadTo4() && out.Put(unique.data(), unique.size() * sizeof(Float3));
    };
    return primitive(g.faces, part.positions[g.face_positions].floats) &&
           primitive(g.lines, part.positions[g.line_positions].floats);
  }

  const T3DEntData& m_;
  double q_;
  const LayerGroups& t_;
  T3DPoint centre_;
  tinygltf::Model gm_;
  size_t bin_size_ = 0;
  uint64_t total_ = 0, done_ = 0;
  const WriteProgress* progress_ = nullptr;
  std::array<uint16_t, 32768> narrow_{};
};

}  // namespace

namespace {

// Builds the .glb and hands it to `sink` in pieces: the head, the binary
// chunk, the padding. `hold` keeps the binary chunk in blocks as it is
// made (one pass over the model, a copy of the file in memory); without
// it the chunk is laid out first and made again for the sink (two passes,
// no copy held).
WriteStatus WriteGlb(const T3DEntData& model, double q, const LayerNames& names,
                     const ByteSink& sink, const WriteProgress& progress, const Bounds* box,
                     bool hold, const std::function<void(size_t)>& total = {}) {
  const LayerGroups groups = GroupByLayerAndColour(model);
  GlbBuilder b(model, q, groups);
  std::string error;
  if (!b.FindCentre(box)) {
    // The model holds finite coordinates only: a finite scale took them
    // past a double's range, and so past a float's.
    if (!std::isfinite(q)) return {WriteStatus::kNotFinite, kNotFinite};
    return {WriteStatus::kRefused, kTooLarge};
  }
  std::string head, tail;
  ByteBlocks held;
  if (!b.Describe(names, &error, progress, hold ? 1 : 2, hold ? &held : nullptr) ||
      !b.Container(head, tail, &error))
    return {error == kNotFinite ? WriteStatus::kNotFinite : WriteStatus::kRefused, error};
  if (total) total(head.size() + b.bin_size() + tail.size());
  if (!sink(head)) return WriteStatus::kSinkFailed;
  if (hold) {
    for (const std::string& block : held.blocks())
      if (!sink(block)) return WriteStatus::kSinkFailed;
  } else if (WriteStatus s = b.Stream(sink); !s) {
    return s;
  }
  if (!tail.empty() && !sink(tail)) return WriteStatus::kSinkFailed;
  b.Finished();
  return WriteStatus::kDone;
}

// GlbPositionPrecision of the scaled box b.
GlbPrecision PrecisionOf(const Bounds& b) {
  if (b.Empty()) return {};
  const T3DPoint c = b.Centre();
  const double reach = std::max(
      {b.hi.x - c.x, c.x - b.lo.x, b.hi.y - c.y, c.y - b.lo.y, b.hi.z - c.z, c.z - b.lo.z});
  const double inf = std::numeric_limits<double>::infinity();
  if (!std::isfinite(static_cast<float>(reach))) return {reach, inf};
  if (reach < std::numeric_limits<float>::min())
    return {reach, reach > 0 ? std::numeric_limits<float>::denorm_min() / 2.0 : 0.0};
  // reach = m * 2^e with 0.5 <= m < 1: floats of that binade lie 2^(e - 24)
  // apart, a value rounds by half of that at most.
  int e = 0;
  std::frexp(reach, &e);
  return {reach, std::ldexp(1.0, e - 25)};
}

}  // namespace

bool BuildGlbDocument(const T3DEntData& model, double q, const LayerNames& names, std::string& out,
                      std::string* error, const WriteProgress& progress, const Bounds* box) {
  const WriteStatus status = WriteGlb(
      model, q, names,
      [&out](std::string_view bytes) {
        out += bytes;
        return true;
      },
      progress, box, /*hold=*/true, [&out](size_t total) { out.reserve(out.size() + total); });
  if (!status && error) *error = status.reason;
  return static_cast<bool>(status);
}

WriteStatus WriteGlbDocument(const T3DEntData& model, double q, const LayerNames& names,
                             const ByteSink& sink, const WriteProgress& progress,
                             const Bounds* box) {
  return WriteGlb(model, q, names, sink, progress, box, /*hold=*/false);
}

GlbPrecision GlbPositionPrecision(const T3DEntData& model, double q) {
  return PrecisionOf(ModelBounds(model, q));
}

GlbPrecision GlbPositionPrecision(const Bounds& box, double q) {
  const std::optional<Bounds> scaled = ScaledBounds(box, q);
  const double inf = std::numeric_limits<double>::infinity();
  return scaled ? PrecisionOf(*scaled) : GlbPrecision{inf, inf};
}

}  // namespace vilk
