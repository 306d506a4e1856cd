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

class GlbBuilder {
 public:
  GlbBuilder(const T3DEntData& m, double q, const LayerGroups& t) : m_(m), q_(q), t_(t) {}

  // The centre of the scaled model (Z up), from `box` (ModelBounds) when
  // given; false when not finite.
  bool FindCentre(const Bounds* box) {
    centre_ = LayeredCentre(m_, t_, q_, box);
    return std::isfinite(centre_.x) && std::isfinite(centre_.y) && std::isfinite(centre_.z);
  }

  // `progress` hears of every layer-and-colour group made, the work
  // counting its items; the last call is (total, total).
  bool Build(const LayerNames& names, std::string* error, const WriteProgress& progress) {
    const uint64_t total = t_.faces.size() + t_.lines.size();
    uint64_t done = 0;
    if (progress) progress(0, total);
    gm_.asset.version = "2.0";
    gm_.asset.generator = "vilk25d";
    for (const uint32_t colour : t_.colours) gm_.materials.push_back(Material(colour));
    tinygltf::Node root;
    root.translation = {centre_.x, centre_.z, -centre_.y};
    std::vector<uint8_t> keys;
    for (const LayerColourGroup& g : t_.groups)
      if (keys.empty() || keys.back() != g.layer) keys.push_back(g.layer);
    const std::vector<LayerDisplayName> shown = LayerDisplayNames(names, keys);
    size_t k = 0;
    const MeshStatus status =
        ForEachLayerMesh(m_, t_, kGlbMesh, q_, centre_, [&](const LayerMesh& layer) {
          tinygltf::Mesh mesh;
          mesh.name = shown[k].Joined();
          for (const GroupMesh& gm : layer.groups) {
            const int material = static_cast<int>(gm.group->material);
            if (!gm.faces.empty() &&
                !AddPrimitive(mesh, gm.faces, layer.positions[gm.face_positions].floats,
                              TINYGLTF_MODE_TRIANGLES, material, error))
              return false;
            if (!gm.lines.empty() &&
                !AddPrimitive(mesh, gm.lines, layer.positions[gm.line_positions].floats,
                              TINYGLTF_MODE_LINE, material, error))
              return false;
            done += gm.group->face_count + gm.group->line_count;
            if (progress) progress(done, total);
          }
          tinygltf::Node node;
          node.name = mesh.name;
          node.extras = LayerExtras(shown[k]);
          node.mesh = static_cast<int>(gm_.meshes.size());
          // + 1: the root is put in front of the layer nodes below.
          root.children.push_back(static_cast<int>(gm_.nodes.size()) + 1);
          gm_.meshes.push_back(std::move(mesh));
          gm_.nodes.push_back(std::move(node));
          ++k;
          return true;
        });
    if (status == MeshStatus::kTooLarge && error) *error = kTooLarge;
    if (status == MeshStatus::kTooMany && error) *error = kTooMany;
    if (status != MeshStatus::kDone) return false;
    gm_.nodes.insert(gm_.nodes.begin(), std::move(root));
    tinygltf::Scene scene;
    scene.nodes = {0};
    gm_.scenes.push_back(std::move(scene));
    gm_.defaultScene = 0;
    // The buffer's bytes stay in bin_: tinygltf would copy them.
    gm_.buffers.emplace_back();
    return true;
  }

  // The container in its parts: `head` (the header, the JSON chunk and the
  // binary chunk's header), then the blocks of bin(), then `tail` (the
  // binary chunk's padding). The JSON is tinygltf's, written for an empty
  // buffer, with the buffer's true length put in; the container around it
  // is laid out as tinygltf lays it out.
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
    const size_t bin = bin_.size();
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

  const ByteBlocks& bin() const { return bin_; }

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

  // Appends `bytes` to the binary chunk as a buffer view of its own (4-byte
  // aligned) and returns its index.
  int View(const void* bytes, size_t size, int target) {
    bin_.PadTo4();
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = bin_.size();
    view.byteLength = size;
    view.target = target;
    bin_.Append(bytes, size);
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

  // One primitive of the welded `unique` positions, its corners numbered
  // by `remap`.
  bool AddPrimitive(tinygltf::Mesh& mesh, const std::vector<uint32_t>& remap,
                    const std::vector<Float3>& unique, int mode, int material, std::string* error) {
    if (bin_.size() > kMaxBinary) {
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
    // Index 65 535 is the primitive restart value, which glTF forbids.
    if (vertices <= 65535) {
      std::vector<uint16_t> idx(remap.size());
      for (size_t i = 0; i < remap.size(); ++i) idx[i] = static_cast<uint16_t>(remap[i]);
      prim.indices = Accessor(
          View(idx.data(), idx.size() * sizeof(uint16_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
          TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, idx.size());
    } else {
      prim.indices = Accessor(
          View(remap.data(), remap.size() * sizeof(uint32_t), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
          TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, remap.size());
    }
    const int pos =
        Accessor(View(unique.data(), unique.size() * sizeof(Float3), TINYGLTF_TARGET_ARRAY_BUFFER),
                 TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, vertices);
    gm_.accessors[static_cast<size_t>(pos)].minValues = {lo[0], lo[1], lo[2]};
    gm_.accessors[static_cast<size_t>(pos)].maxValues = {hi[0], hi[1], hi[2]};
    prim.attributes["POSITION"] = pos;
    mesh.primitives.push_back(std::move(prim));
    return true;
  }

  const T3DEntData& m_;
  double q_;
  const LayerGroups& t_;
  T3DPoint centre_;
  tinygltf::Model gm_;
  ByteBlocks bin_;
};

}  // namespace

namespace {

// Builds the .glb and hands it to `sink` in pieces: the head, the binary
// chunk's blocks as they lie, the padding.
WriteStatus WriteGlb(const T3DEntData& model, double q, const LayerNames& names,
                     const ByteSink& sink, const WriteProgress& progress, const Bounds* box,
                     const std::function<void(size_t)>& total = {}) {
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
  if (!b.Build(names, &error, progress) || !b.Container(head, tail, &error))
    return {error == kNotFinite ? WriteStatus::kNotFinite : WriteStatus::kRefused, error};
  if (total) total(head.size() + b.bin().size() + tail.size());
  if (!sink(head)) return WriteStatus::kSinkFailed;
  for (const std::string& block : b.bin().blocks())
    if (!sink(block)) return WriteStatus::kSinkFailed;
  if (!tail.empty() && !sink(tail)) return WriteStatus::kSinkFailed;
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
      progress, box, [&out](size_t total) { out.reserve(out.size() + total); });
  if (!status && error) *error = status.reason;
  return static_cast<bool>(status);
}

WriteStatus WriteGlbDocument(const T3DEntData& model, double q, const LayerNames& names,
                             const ByteSink& sink, const WriteProgress& progress,
                             const Bounds* box) {
  return WriteGlb(model, q, names, sink, progress, box);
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
