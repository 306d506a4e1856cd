#include "export/GlbMeshopt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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

using Corner = std::array<uint32_t, 3>;  // the three floats' bits

uint64_t CornerHash(const Corner& c) {
  uint64_t lo = 0;
  std::memcpy(&lo, c.data(), 8);
  uint64_t h = (lo ^ 0xcbf29ce484222325u) * 0x9E3779B97F4A7C15u;
  h = (h ^ (h >> 29) ^ c[2]) * 0xFF51AFD7ED558CCDu;
  return h ^ (h >> 32);
}

// One mesh's distinct corners, numbered in order of first arrival: open
// addressing over a flat table, at most two thirds full, that holds a corner's
// number plus one (0 = empty). A mesh of millions of corners is otherwise
// an allocation and a cache miss or two a corner.
class CornerNumbers {
 public:
  // Room for `most` distinct corners; forgets the mesh before.
  void Start(size_t most, std::vector<Corner>& corners) {
    size_t slots = 16;
    while (slots < most + most / 2) slots *= 2;
    slots_.assign(slots, 0);
    mask_ = slots - 1;
    corners_ = &corners;
  }

  size_t SlotOf(const Corner& c) const {
    const size_t s = static_cast<size_t>(CornerHash(c)) & mask_;
    __builtin_prefetch(&slots_[s]);
    return s;
  }

  // The number of `c`, whose slot SlotOf gave, a new one when it is new.
  uint32_t Number(const Corner& c, size_t s, bool& added) {
    std::vector<Corner>& corners = *corners_;
    for (;; s = (s + 1) & mask_) {
      const uint32_t held = slots_[s];
      if (held == 0) {
        corners.push_back(c);
        slots_[s] = static_cast<uint32_t>(corners.size());
        added = true;
        return slots_[s] - 1;
      }
      const Corner& d = corners[held - 1];
      if (d[0] == c[0] && d[1] == c[1] && d[2] == c[2]) {
        added = false;
        return held - 1;
      }
    }
  }

 private:
  std::vector<uint32_t> slots_;
  size_t mask_ = 0;
  std::vector<Corner>* corners_ = nullptr;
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
  CornerNumbers numbers;
  // Per primitive: the number of each of its positions (kUnseen until met),
  // its positions in order of first use, and their corners' numbers.
  constexpr uint32_t kUnseen = UINT32_MAX;
  std::vector<uint32_t> local, firsts, first_numbers;
  std::vector<size_t> slots;
  for (Json& mesh : mesh_list) {
    SharedMesh shared;
    Json& primitives = mesh["primitives"];
    if (!primitives.is_array()) return refuse("the .glb cannot be read back");
    shared.indices.resize(primitives.size());
    std::vector<std::pair<const AccessorData*, const AccessorData*>> parts(primitives.size());
    size_t most_positions = 0, most_indices = 0;
    for (size_t k = 0; k < primitives.size(); ++k) {
      const Json& p = primitives[k];
      const size_t pa = p.contains("attributes") ? p["attributes"].value("POSITION", data.size()) : data.size();
      const size_t ia = p.value("indices", data.size());
      if (pa >= data.size() || ia >= data.size() || !data[pa].position || data[ia].position)
        return refuse("a primitive of the .glb lacks positions or indices");
      parts[k] = {&data[pa], &data[ia]};
      most_positions += data[pa].count;
      most_indices += data[ia].count;
    }
    const size_t most = std::min(most_positions, most_indices);
    shared.corners.reserve(most);
    numbers.Start(most, shared.corners);
    for (const bool triangles : {true, false}) {
      for (size_t k = 0; k < primitives.size(); ++k) {
        if ((primitives[k].value("mode", 4) == 4) != triangles) continue;
        const AccessorData& pos = *parts[k].first;
        const AccessorData& idx = *parts[k].second;
        local.assign(pos.count, kUnseen);
        firsts.clear();
        std::vector<uint32_t>& mine = shared.indices[k];
        mine.resize(idx.count);
        // First each index as the place of its position among the firsts...
        for (size_t i = 0; i < idx.count; ++i) {
          const uint32_t v = idx.Index(i);
          if (v >= pos.count) return refuse("an index of the .glb lies past its positions");
          if (local[v] == kUnseen) {
            local[v] = static_cast<uint32_t>(firsts.size());
            firsts.push_back(v);
          }
          mine[i] = local[v];
        }
        // ...then the firsts' corners numbered in that order, their slots
        // looked up ahead so that the table's cache misses overlap.
        constexpr size_t kAhead = 16;
        const auto corner_of = [&pos](uint32_t v) {
          Corner c;
          std::memcpy(c.data(), pos.bytes + 12 * size_t{v}, 12);
          return c;
        };
        first_numbers.resize(firsts.size());
        slots.resize(std::min(firsts.size(), kAhead));
        for (size_t j = 0; j < slots.size(); ++j) slots[j] = numbers.SlotOf(corner_of(firsts[j]));
        for (size_t j = 0; j < firsts.size(); ++j) {
          const Corner c = corner_of(firsts[j]);
          const size_t s = slots[j % kAhead];
          if (j + kAhead < firsts.size()) slots[j % kAhead] = numbers.SlotOf(corner_of(firsts[j + kAhead]));
          bool added = false;
          first_numbers[j] = numbers.Number(c, s, added);
          if (added)
            for (const uint32_t b : c) reach = std::max(reach, static_cast<double>(std::fabs(FloatOf(b))));
        }
        for (uint32_t& i : mine) i = first_numbers[i];
      }
    }
    meshes.push_back(std::move(shared));
  }
  // Their room is the streams' now.
  numbers = {};
  local = {};
  firsts = {};
  first_numbers = {};
  if (!std::isfinite(reach)) return refuse("a position of the .glb is not finite");
  // Finer on a model of a few metres: 2^-12 of its reach at least.
  const int finest = reach > 0 ? std::min(kFinest, std::ilogb(reach) - 12) : kFinest;
  const int exponent = MeshoptExponentFor(reach, finest);
  // Powers of two, exact: a product with one is ldexp's result.
  const double step = std::ldexp(1.0, exponent), per_step = std::ldexp(1.0, -exponent);
  const auto decoded = [step, per_step](uint32_t bits) {
    return std::nearbyint(static_cast<double>(FloatOf(bits)) * per_step) * step;
  };
  if (rounding) rounding->step = step;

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
  // The streams are smaller than the data they code, all but always.
  size_t raw = 0;
  for (const SharedMesh& shared : meshes) {
    raw += 12 * shared.corners.size();
    for (const std::vector<uint32_t>& indices : shared.indices) raw += 4 * indices.size();
  }
  bin.reserve(raw);
  for (size_t m = 0; m < meshes.size(); ++m) {
    SharedMesh& shared = meshes[m];
    const size_t corners = shared.corners.size();
    Json& primitives = mesh_list[m]["primitives"];
    if (primitives.empty()) continue;
    // The corners become the exponential filter's words in place; their
    // bounds as decoded.
    std::array<double, 3> lo{}, hi{};
    lo.fill(std::numeric_limits<double>::infinity());
    hi.fill(-std::numeric_limits<double>::infinity());
    for (Corner& c : shared.corners)
      for (size_t k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], decoded(c[k]));
        hi[k] = std::max(hi[k], decoded(c[k]));
        c[k] = MeshoptExponential(FloatOf(c[k]), exponent);
      }
    Json extension = {{"byteOffset", bin.size()}, {"byteStride", 12}, {"count", corners},
                      {"mode", "ATTRIBUTES"}, {"filter", "EXPONENTIAL"}};
    EncodeMeshoptAttributes({reinterpret_cast<const uint8_t*>(shared.corners.data()), 12 * corners}, 12, bin);
    shared.corners = {};
    const size_t position_view = add_view(12 * corners, 34962, std::move(extension));
    Json position = {{"bufferView", position_view}, {"componentType", kFloat},
                     {"count", corners}, {"type", "VEC3"}};
    if (corners > 0) {
      position["min"] = {static_cast<float>(lo[0]), static_cast<float>(lo[1]), static_cast<float>(lo[2])};
      position["max"] = {static_cast<float>(hi[0]), static_cast<float>(hi[1]), static_cast<float>(hi[2])};
    }
    new_accessors.push_back(std::move(position));
    const size_t position_accessor = new_accessors.size() - 1;
    // 65 535 is the primitive restart value, which glTF forbids.
    const bool wide = corners > 65535;
    for (size_t k = 0; k < primitives.size(); ++k) {
      std::vector<uint32_t>& indices = shared.indices[k];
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
      shared.indices[k] = {};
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
