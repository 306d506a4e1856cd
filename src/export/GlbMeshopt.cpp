#include "export/GlbMeshopt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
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

// What the accessors say a buffer view holds.
struct ViewUse {
  int component = 0;       // 0: no accessor reads it
  size_t count = 0;        // elements
  bool triangles = false;  // the indices of a triangle list, and of nothing else
};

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
  Json& views = json["bufferViews"];
  Json& accessors = json["accessors"];
  if (!views.is_array()) views = Json::array();
  if (!accessors.is_array()) accessors = Json::array();
  std::vector<ViewUse> uses(views.size());
  for (const Json& a : accessors) {
    const size_t v = a.value("bufferView", views.size());
    const int component = a.value("componentType", 0);
    const std::string type = a.value("type", "");
    const bool position = component == kFloat && type == "VEC3";
    const bool index = (component == kUnsignedShort || component == kUnsignedInt) && type == "SCALAR";
    if (v >= views.size() || a.value("byteOffset", 0) != 0 || !(position || index) ||
        (uses[v].component != 0 && uses[v].component != component))
      return refuse("the .glb holds data other than positions and indices");
    uses[v] = {component, a.value("count", size_t{0}) * (position ? 3 : 1), false};
  }
  // Triangle lists (mode 4, glTF's default) take the triangle codec: every
  // primitive that reads the view must be one.
  std::vector<int> triangle_reads(views.size(), 0);
  for (const Json& mesh : json.value("meshes", Json::array()))
    for (const Json& p : mesh.value("primitives", Json::array())) {
      const size_t a = p.value("indices", accessors.size());
      if (a >= accessors.size()) continue;
      const size_t v = accessors[a].value("bufferView", views.size());
      if (v < views.size()) triangle_reads[v] += p.value("mode", 4) == 4 ? 1 : -1000;
    }
  for (size_t v = 0; v < views.size(); ++v) uses[v].triangles = triangle_reads[v] > 0;
  // Every view's bytes, checked against the binary chunk.
  std::vector<std::string_view> bytes(views.size());
  double reach = 0;
  for (size_t v = 0; v < views.size(); ++v) {
    const size_t at = views[v].value("byteOffset", size_t{0});
    const size_t length = views[v].value("byteLength", size_t{0});
    const size_t size = uses[v].component == kUnsignedShort ? 2 : 4;
    if (uses[v].component == 0 || views[v].value("buffer", 1) != 0 || at > g.bin.size() ||
        length > g.bin.size() - at || length != uses[v].count * size)
      return refuse("a buffer view of the .glb lies outside its data");
    bytes[v] = g.bin.substr(at, length);
    if (uses[v].component == kFloat)
      for (size_t i = 0; i < uses[v].count; ++i) {
        float f = 0;
        std::memcpy(&f, bytes[v].data() + 4 * i, 4);
        reach = std::max(reach, static_cast<double>(std::fabs(f)));
      }
  }
  // Finer on a model of a few metres: 2^-12 of its reach at least.
  const int finest = reach > 0 ? std::min(kFinest, std::ilogb(reach) - 12) : kFinest;
  const int exponent = MeshoptExponentFor(reach, finest);
  if (rounding) rounding->step = std::ldexp(1.0, exponent);

  std::string bin;
  size_t fallback = 0;
  std::vector<uint32_t> words;
  for (size_t v = 0; v < views.size(); ++v) {
    const size_t at = bin.size();
    Json extension = {{"buffer", 0}, {"byteOffset", at}};
    words.resize(uses[v].count);
    if (uses[v].component == kFloat) {
      for (size_t i = 0; i < words.size(); ++i) {
        float f = 0;
        std::memcpy(&f, bytes[v].data() + 4 * i, 4);
        words[i] = MeshoptExponential(f, exponent);
      }
      EncodeMeshoptAttributes({reinterpret_cast<const uint8_t*>(words.data()), 4 * words.size()},
                              12, bin);
      extension["byteStride"] = 12;
      extension["count"] = words.size() / 3;
      extension["mode"] = "ATTRIBUTES";
      extension["filter"] = "EXPONENTIAL";
    } else {
      const bool wide = uses[v].component == kUnsignedInt;
      for (size_t i = 0; i < words.size(); ++i) {
        uint16_t s = 0;
        if (wide) {
          std::memcpy(&words[i], bytes[v].data() + 4 * i, 4);
        } else {
          std::memcpy(&s, bytes[v].data() + 2 * i, 2);
          words[i] = s;
        }
      }
      const bool triangles = uses[v].triangles && words.size() % 3 == 0;
      if (triangles)
        EncodeMeshoptTriangles(words, bin);
      else
        EncodeMeshoptIndices(words, bin);
      extension["byteStride"] = wide ? 4 : 2;
      extension["count"] = words.size();
      extension["mode"] = triangles ? "TRIANGLES" : "INDICES";
    }
    // The decoder finds the stream's tail at its end: the length is exact,
    // the padding comes after it.
    extension["byteLength"] = bin.size() - at;
    bin.resize((bin.size() + 3) / 4 * 4, '\0');
    Json& view = views[v];
    view["buffer"] = 1;
    view["byteOffset"] = fallback;
    view["extensions"]["EXT_meshopt_compression"] = std::move(extension);
    fallback += (bytes[v].size() + 3) / 4 * 4;
  }
  // The accessors' bounds, of the positions as they will be decoded.
  for (Json& a : accessors) {
    if (a.value("componentType", 0) != kFloat || !a.contains("min")) continue;
    const size_t v = a["bufferView"];
    for (size_t k = 0; k < 3; ++k) {
      double lo = std::numeric_limits<double>::infinity(), hi = -lo;
      for (size_t i = k; i < uses[v].count; i += 3) {
        float f = 0;
        std::memcpy(&f, bytes[v].data() + 4 * i, 4);
        const double q = std::ldexp(std::nearbyint(std::ldexp(f, -exponent)), exponent);
        lo = std::min(lo, q);
        hi = std::max(hi, q);
      }
      a["min"][k] = static_cast<float>(lo);
      a["max"][k] = static_cast<float>(hi);
    }
  }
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
  if (total > std::numeric_limits<uint32_t>::max()) return refuse("the model is too large for a .glb file (4 GiB)");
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
