/*
 * Judges a .glb in layers, each relying on the one before: first the raw container bytes, then
 * tinygltf's parse, then the bounds of views and accessors, and only then the vertex and index
 * values. The order matters, because the element reads do no bounds checks of their own. While the
 * primitives and the root node's children are walked, their triangles, lines and layer names are
 * gathered into the caller's OutputItems. The first failure ends the check with its message.
 */
#include "support/GlbProperties.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vilk::fuzz {
namespace {

constexpr uint32_t kMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;
constexpr uint32_t kBinChunk = 0x004E4942;

// Does no bounds check: the caller must have made sure that at + 4 lies within s. memcpy is used
// because the offset need not be aligned for a 32-bit read.
uint32_t U32(std::string_view s, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, s.data() + at, sizeof v);  // little-endian, as the container and x86
  return v;
}

std::string CheckContainer(std::string_view glb) {
  // 20 bytes are the 12-byte header and one 8-byte chunk header, so the fixed reads at 0, 4 and 8
  // below stay inside the data.
  if (glb.size() < 20) return "the .glb holds no header and chunk";
  if (U32(glb, 0) != kMagic) return "the .glb does not start with \"glTF\"";
  if (U32(glb, 4) != 2) return "the .glb's version is " + std::to_string(U32(glb, 4)) + ", not 2";
  if (U32(glb, 8) != glb.size()) {
    return "the .glb's header says " + std::to_string(U32(glb, 8)) + " bytes, the file has " +
           std::to_string(glb.size());
  }
  // Walks the chunks from the end of the header. A JSON chunk of 100 bytes at 12 moves at to 12 +
  // 8 + 100 = 120, where the next chunk header must start or the file must end.
  size_t at = 12;
  for (int chunk = 0; at < glb.size(); ++chunk) {
    const std::string which = "chunk " + std::to_string(chunk);
    if (glb.size() - at < 8) return which + "'s header is cut short";
    const uint32_t length = U32(glb, at), type = U32(glb, at + 4);
    if (length % 4 != 0) return which + "'s length " + std::to_string(length) + " is not 4-aligned";
    // Compares with the bytes left instead of adding to at. The check for 8 remaining bytes above
    // keeps this subtraction from wrapping below zero.
    if (length > glb.size() - at - 8) return which + " runs past the end of the file";
    if (chunk > 1 || type != (chunk == 0 ? kJsonChunk : kBinChunk)) {
      return which + (chunk == 0 ? " is not JSON" : " is not the one BIN chunk");
    }
    at += 8 + size_t{length};
  }
  return {};
}

// Bytes an accessor spans in its view: its offset, then `count` elements
// `stride` apart (tightly packed without a stride).
size_t AccessorEnd(const tinygltf::Accessor& a, const tinygltf::BufferView& v) {
  // The last element needs only its own size, not a full stride. Three floats are 12 bytes, so 4
  // elements at offset 24 without a stride end at 24 + 12 * 3 + 12 = 72. With no elements the span
  // is just the offset, which also avoids count - 1 wrapping.
  const auto element = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(
                           static_cast<uint32_t>(a.componentType))) *
                       static_cast<size_t>(tinygltf::GetNumComponentsInType(
                           static_cast<uint32_t>(a.type)));
  const size_t stride = v.byteStride != 0 ? v.byteStride : element;
  return a.count == 0 ? a.byteOffset : a.byteOffset + stride * (a.count - 1) + element;
}

// Views are checked against their buffers first, so that an accessor that fits its view also fits
// the buffer behind it.
std::string CheckLayout(const tinygltf::Model& gm) {
  for (size_t i = 0; i < gm.bufferViews.size(); ++i) {
    const tinygltf::BufferView& v = gm.bufferViews[i];
    if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= gm.buffers.size() ||
        v.byteOffset + v.byteLength > gm.buffers[static_cast<size_t>(v.buffer)].data.size()) {
      return "buffer view " + std::to_string(i) + " lies outside its buffer";
    }
  }
  for (size_t i = 0; i < gm.accessors.size(); ++i) {
    const tinygltf::Accessor& a = gm.accessors[i];
    // The size and component count must be positive before AccessorEnd casts them to size_t, where
    // a negative one would turn into a huge number.
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= gm.bufferViews.size() ||
        tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) <= 0 ||
        tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) <= 0) {
      return "accessor " + std::to_string(i) + " has no buffer view or no element type";
    }
    const tinygltf::BufferView& v = gm.bufferViews[static_cast<size_t>(a.bufferView)];
    if (AccessorEnd(a, v) > v.byteLength) {
      return "accessor " + std::to_string(i) + " runs past its buffer view";
    }
  }
  return {};
}

// Component c of element k of an accessor the layout check passed, whose
// elements hold `components` values of type T.
template <class T>
T Read(const tinygltf::Model& gm, const tinygltf::Accessor& a, size_t components, size_t k,
       size_t c) {
  // The caller has to check the accessor's component type and shape first, since T and components
  // are taken on trust here. The value is copied with memcpy because the byte offset need not be
  // aligned for T.
  const tinygltf::BufferView& v = gm.bufferViews[static_cast<size_t>(a.bufferView)];
  const size_t stride = v.byteStride != 0 ? v.byteStride : sizeof(T) * components;
  T value;
  std::memcpy(&value,
              gm.buffers[static_cast<size_t>(v.buffer)].data.data() + v.byteOffset +
                  a.byteOffset + stride * k + sizeof(T) * c,
              sizeof value);
  return value;
}

// Adds this primitive's items to the running totals, so a mesh with several primitives is summed
// up. Nothing is added unless positions, indices and mode have passed.
std::string CheckPrimitive(const tinygltf::Model& gm, const tinygltf::Primitive& p,
                           OutputItems& items) {
  const auto position = p.attributes.find("POSITION");
  if (position == p.attributes.end() || position->second < 0 ||
      static_cast<size_t>(position->second) >= gm.accessors.size() || p.indices < 0 ||
      static_cast<size_t>(p.indices) >= gm.accessors.size()) {
    return "a primitive without positions or indices";
  }
  const tinygltf::Accessor& pos = gm.accessors[static_cast<size_t>(position->second)];
  if (pos.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || pos.type != TINYGLTF_TYPE_VEC3) {
    return "positions that are not three floats";
  }
  for (size_t k = 0; k < pos.count; ++k) {
    for (size_t c = 0; c < 3; ++c) {
      if (!std::isfinite(Read<float>(gm, pos, 3, k, c))) {
        return "position " + std::to_string(k) + " is not finite";
      }
    }
  }
  // Indices come in two widths, and each has to be read with its own type because the tight stride
  // follows from sizeof(T). Other component types are refused.
  const tinygltf::Accessor& idx = gm.accessors[static_cast<size_t>(p.indices)];
  if (idx.type != TINYGLTF_TYPE_SCALAR) return "indices that are not scalars";
  for (size_t k = 0; k < idx.count; ++k) {
    size_t i = 0;
    if (idx.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      i = Read<uint16_t>(gm, idx, 1, k, 0);
    } else if (idx.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
      i = Read<uint32_t>(gm, idx, 1, k, 0);
    } else {
      return "indices of component type " + std::to_string(idx.componentType);
    }
    if (i >= pos.count) {
      return "index " + std::to_string(i) + " past " + std::to_string(pos.count) + " positions";
    }
  }
  // Corners per item: 3 for triangles, 2 for lines, 0 for a mode the outputs do not use. 12
  // indices in triangle mode count as 4 triangles, while 13 are refused as not whole.
  const size_t corners = p.mode == TINYGLTF_MODE_TRIANGLES ? 3 : p.mode == TINYGLTF_MODE_LINE ? 2 : 0;
  if (corners == 0) return "a primitive of mode " + std::to_string(p.mode);
  if (idx.count % corners != 0) return "a primitive's index count is not whole items";
  (corners == 3 ? items.triangles : items.lines) += idx.count / corners;
  return {};
}

}  // namespace

std::string CheckGlb(std::string_view glb, OutputItems& items) {
  // Cleared first so that counts from an earlier file cannot mix in. After a failure items may be
  // partly filled, so use it only when the result is empty.
  items = {};
  std::string err = CheckContainer(glb);
  if (!err.empty()) return err;
  tinygltf::TinyGLTF loader;
  tinygltf::Model gm;
  std::string warn;
  if (!loader.LoadBinaryFromMemory(&gm, &err, &warn,
                                   reinterpret_cast<const unsigned char*>(glb.data()),
                                   static_cast<unsigned>(glb.size()))) {
    // The loader's error text can span several lines; cutting at the first line feed keeps the
    // report to one line.
    return "tinygltf cannot load the .glb: " + err.substr(0, err.find('\n'));
  }
  err = CheckLayout(gm);
  if (!err.empty()) return err;
  for (const tinygltf::Mesh& mesh : gm.meshes) {
    for (const tinygltf::Primitive& p : mesh.primitives) {
      err = CheckPrimitive(gm, p, items);
      if (!err.empty()) return "mesh \"" + mesh.name + "\": " + err;
    }
  }
  if (gm.scenes.size() != 1 || gm.scenes[0].nodes.size() != 1 || gm.scenes[0].nodes[0] < 0 ||
      static_cast<size_t>(gm.scenes[0].nodes[0]) >= gm.nodes.size()) {
    return "the .glb has not one scene with one root node";
  }
  // Child numbers are checked before they index nodes. The names are collected in child order,
  // which the comparison with the model's layers depends on.
  for (const int child : gm.nodes[static_cast<size_t>(gm.scenes[0].nodes[0])].children) {
    if (child < 0 || static_cast<size_t>(child) >= gm.nodes.size()) return "a child of no node";
    // The node's name is the one shown; the name as the drawing gives it
    // rides in its extras.
    const tinygltf::Value& extras = gm.nodes[static_cast<size_t>(child)].extras;
    if (!extras.IsObject() || !extras.Has("layer_name") || !extras.Get("layer_name").IsString()) {
      return "layer node " + std::to_string(child) + " has no layer_name";
    }
    items.layers.push_back(extras.Get("layer_name").Get<std::string>());
  }
  return {};
}

}  // namespace vilk::fuzz
