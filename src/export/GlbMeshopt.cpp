#include "export/GlbMeshopt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "export/MeshoptCodec.h"

namespace vilk {

namespace {

using Json = nlohmann::json;

constexpr int kFloat = 5126, kUnsignedShort = 5123, kUnsignedInt = 5125;
constexpr int kFinest = -10;  // 2^-10 m: a rounding of half a millimetre at most

uint32_t ReadU32(std::string_view s, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

void PutU32(uint32_t v, std::string& out) {
  out.append(reinterpret_cast<const char*>(&v), 4);
}

struct Glb {
  Json json;
  std::string_view bin;
};

bool ReadGlb(std::string_view glb, Glb& g) {
  if (glb.size() < 20 || glb.substr(0, 4) != "glTF") return false;
  const size_t json_length = ReadU32(glb, 12);
  if (ReadU32(glb, 16) != 0x4E4F534A || 20 + json_length > glb.size()) return false;
  g.json = Json::parse(glb.substr(20, json_length), nullptr, false);
  if (g.json.is_discarded()) return false;
  const size_t bin_at = 20 + json_length;
  if (bin_at == glb.size()) return true;
  if (bin_at + 8 > glb.size() || ReadU32(glb, bin_at + 4) != 0x004E4942) return false;
  const size_t bin_length = ReadU32(glb, bin_at);
  if (bin_at + 8 + bin_length > glb.size()) return false;
  g.bin = glb.substr(bin_at + 8, bin_length);
  return true;
}

// An accessor's data in the binary chunk: positions (3 floats each) or
// indices (16 or 32 bits).
struct AccessorData {
  const char* bytes = nullptr;
  size_t count = 0;
  int component = 0;
  bool position = false;
  uint32_t Index(size_t i) const {
    if (component == kUnsignedShort) {
      uint16_t v = 0;
      std::memcpy(&v, bytes + 2 * i, 2);
      return v;
    }
    uint32_t v = 0;
    std::memcpy(&v, bytes + 4 * i, 4);
    return v;
  }
};

struct Corner {
  std::array<uint32_t, 3> bits;  // the three floats' bits
  bool operator==(const Corner&) const = default;
};
struct CornerHash {
  size_t operator()(const Corner& c) const {
    uint64_t h = 0xcbf29ce484222325u;
    for (const uint32_t b : c.bits) h = (h ^ b) * 0x100000001b3u;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

// One mesh's corners, shared by its primitives (a layer's faces and lines
// stand on the same corners), and each primitive's indices into them.
struct SharedMesh {
  std::vector<Corner> corners;
  std::vector<std::vector<uint32_t>> indices;  // per primitive, in JSON order
};

float FloatOf(uint32_t bits) {
  float f = 0;
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace

bool CompressGlbMeshopt(std::string_view glb, std::string& out, std::string* error,
                        MeshoptRounding* rounding) {
  const auto refuse = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  Glb g;
  if (!ReadGlb(glb, g) || !g.json.is_object()) return refuse("the .glb cannot be read back");
  Json& json = g.json;
  const Json views = json.value("bufferViews", Json::array());
  const Json accessors = json.value("accessors", Json::array());
  if (!views.is_array() || !accessors.is_array()) return refuse("the .glb cannot be read back");
  // Every accessor checked against its view and the binary chunk.
  std::vector<AccessorData> data;
  for (const Json& a : accessors) {
    if (!a.is_object()) return refuse("the .glb cannot be read back");
    const size_t v = a.value("bufferView", views.size());
    const int component = a.value("componentType", 0);
    const std::string type = a.value("type", "");
    const bool position = component == kFloat && type == "VEC3";
    const bool index = (component == kUnsignedShort || component == kUnsignedInt) && type == "SCALAR";
    if (v >= views.size() || a.value("byteOffset", 0) != 0 || !(position || index))
      return refuse("the .glb holds data other than positions and indices");
    const size_t count = a.value("count", size_t{0});
    const size_t at = views[v].value("byteOffset", size_t{0});
    const size_t length = views[v].value("byteLength", size_t{0});
    const size_t size = position ? 12 : component == kUnsignedShort ? 2 : 4;
    if (views[v].value("buffer", 1) != 0 || at > g.bin.size() || length > g.bin.size() - at ||
        count > length / size)
      return refuse("a buffer view of the .glb lies outside its data");
    data.push_back({g.bin.data() + at, count, component, position});
  }

  // Per mesh one set of corners: triangles first, so that their corners
  // are numbered in the order the triangle codec meets them.
  std::vector<SharedMesh> meshes;
  Json& mesh_list = json["meshes"];
  if (!mesh_list.is_array()) mesh_list = Json::array();
  double reach = 0;
  for (Json& mesh : mesh_list) {
    SharedMesh shared;
    std::unordered_map<Corner, uint32_t, CornerHash> seen;
    Json& primitives = mesh["primitives"];
    if (!primitives.is_array()) return refuse("the .glb cannot be read back");
    shared.indices.resize(primitives.size());
    for (const bool triangles : {true, false}) {
      for (size_t k = 0; k < primitives.size(); ++k) {
        const Json& p = primitives[k];
        if ((p.value("mode", 4) == 4) != triangles) continue;
        const size_t pa = p.contains("attributes") ? p["attributes"].value("POSITION", data.size()) : data.size();
        const size_t ia = p.value("indices", data.size());
        if (pa >= data.size() || ia >= data.size() || !data[pa].position || data[ia].position)
          return refuse("a primitive of the .glb lacks positions or indices");
        const AccessorData& pos = data[pa];
        const AccessorData& idx = data[ia];
        std::vector<uint32_t> local(pos.count, UINT32_MAX);
        std::vector<uint32_t>& mine = shared.indices[k];
        mine.resize(idx.count);
        for (size_t i = 0; i < idx.count; ++i) {
          const uint32_t v = idx.Index(i);
          if (v >= pos.count) return refuse("an index of the .glb lies past its positions");
          if (local[v] == UINT32_MAX) {
            Corner c;
            std::memcpy(c.bits.data(), pos.bytes + 12 * size_t{v}, 12);
            const auto [it, added] = seen.try_emplace(c, static_cast<uint32_t>(shared.corners.size()));
            if (added) {
              shared.corners.push_back(c);
              for (const uint32_t b : c.bits) reach = std::max(reach, static_cast<double>(std::fabs(FloatOf(b))));
            }
            local[v] = it->second;
          }
          mine[i] = local[v];
        }
      }
    }
    meshes.push_back(std::move(shared));
  }
  if (!std::isfinite(reach)) return refuse("a position of the .glb is not finite");
  // Finer on a model of a few metres: 2^-12 of its reach at least.
  const int finest = reach > 0 ? std::min(kFinest, std::ilogb(reach) - 12) : kFinest;
  const int exponent = MeshoptExponentFor(reach, finest);
  if (rounding) rounding->step = std::ldexp(1.0, exponent);
  const auto decoded = [exponent](uint32_t bits) {
    return std::ldexp(std::nearbyint(std::ldexp(static_cast<double>(FloatOf(bits)), -exponent)), exponent);
  };

  std::string bin;
  size_t fallback = 0;
  Json new_views = Json::array(), new_accessors = Json::array();
  // A view of `raw` bytes, compressed as `stream` says.
  const auto add_view = [&](size_t raw, int target, Json extension) {
    extension["buffer"] = 0;
    const size_t at = extension["byteOffset"];
    // The decoder finds the stream's tail at its end: the length is exact,
    // the padding comes after it.
    extension["byteLength"] = bin.size() - at;
    bin.resize((bin.size() + 3) / 4 * 4, '\0');
    new_views.push_back({{"buffer", 1},
                         {"byteOffset", fallback},
                         {"byteLength", raw},
                         {"target", target},
                         {"extensions", {{"EXT_meshopt_compression", std::move(extension)}}}});
    fallback += (raw + 3) / 4 * 4;
    return new_views.size() - 1;
  };
  std::vector<uint32_t> words;
  for (size_t m = 0; m < meshes.size(); ++m) {
    const SharedMesh& shared = meshes[m];
    Json& primitives = mesh_list[m]["primitives"];
    if (primitives.empty()) continue;
    // The corners as the exponential filter's words, and their bounds as decoded.
    words.clear();
    std::array<double, 3> lo{}, hi{};
    lo.fill(std::numeric_limits<double>::infinity());
    hi.fill(-std::numeric_limits<double>::infinity());
    for (const Corner& c : shared.corners)
      for (size_t k = 0; k < 3; ++k) {
        words.push_back(MeshoptExponential(FloatOf(c.bits[k]), exponent));
        lo[k] = std::min(lo[k], decoded(c.bits[k]));
        hi[k] = std::max(hi[k], decoded(c.bits[k]));
      }
    Json extension = {{"byteOffset", bin.size()}, {"byteStride", 12}, {"count", shared.corners.size()},
                      {"mode", "ATTRIBUTES"}, {"filter", "EXPONENTIAL"}};
    EncodeMeshoptAttributes({reinterpret_cast<const uint8_t*>(words.data()), 4 * words.size()}, 12, bin);
    const size_t position_view = add_view(12 * shared.corners.size(), 34962, std::move(extension));
    Json position = {{"bufferView", position_view}, {"componentType", kFloat},
                     {"count", shared.corners.size()}, {"type", "VEC3"}};
    if (!shared.corners.empty()) {
      position["min"] = {static_cast<float>(lo[0]), static_cast<float>(lo[1]), static_cast<float>(lo[2])};
      position["max"] = {static_cast<float>(hi[0]), static_cast<float>(hi[1]), static_cast<float>(hi[2])};
    }
    new_accessors.push_back(std::move(position));
    const size_t position_accessor = new_accessors.size() - 1;
    // 65 535 is the primitive restart value, which glTF forbids.
    const bool wide = shared.corners.size() > 65535;
    for (size_t k = 0; k < primitives.size(); ++k) {
      const std::vector<uint32_t>& indices = shared.indices[k];
      const bool triangles = primitives[k].value("mode", 4) == 4 && indices.size() % 3 == 0;
      Json ext = {{"byteOffset", bin.size()}, {"byteStride", wide ? 4 : 2}, {"count", indices.size()},
                  {"mode", triangles ? "TRIANGLES" : "INDICES"}};
      if (triangles)
        EncodeMeshoptTriangles(indices, bin);
      else
        EncodeMeshoptIndices(indices, bin);
      const size_t view = add_view((wide ? 4 : 2) * indices.size(), 34963, std::move(ext));
      new_accessors.push_back({{"bufferView", view}, {"componentType", wide ? kUnsignedInt : kUnsignedShort},
                               {"count", indices.size()}, {"type", "SCALAR"}});
      primitives[k]["indices"] = new_accessors.size() - 1;
      primitives[k]["attributes"]["POSITION"] = position_accessor;
    }
  }
  json["bufferViews"] = std::move(new_views);
  json["accessors"] = std::move(new_accessors);
  json["buffers"] = Json::array(
      {{{"byteLength", bin.size()}},
       {{"byteLength", fallback}, {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}}});
  for (const char* list : {"extensionsUsed", "extensionsRequired"}) {
    Json& names = json[list];
    if (!names.is_array()) names = Json::array();
    names.push_back("EXT_meshopt_compression");
  }

  std::string text = json.dump();
  text.resize((text.size() + 3) / 4 * 4, ' ');
  const size_t total = 12 + 8 + text.size() + 8 + bin.size();
  if (total > std::numeric_limits<uint32_t>::max())
    return refuse("the model is too large for a .glb file (4 GiB)");
  out.reserve(out.size() + total);
  out += "glTF";
  PutU32(2, out);
  PutU32(static_cast<uint32_t>(total), out);
  PutU32(static_cast<uint32_t>(text.size()), out);
  PutU32(0x4E4F534A, out);
  out += text;
  PutU32(static_cast<uint32_t>(bin.size()), out);
  PutU32(0x004E4942, out);
  out += bin;
  return true;
}

}  // namespace vilk
