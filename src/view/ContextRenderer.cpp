#include "view/ContextRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "view/FrameParts.h"

namespace vilk {

namespace {

// OpenGL 1.5 or later, from the version string's leading "major.minor".
bool HasCoreBuffers() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
  return major > 1 || (major == 1 && minor >= 5);
}

// An exact name in the space-separated extension list.
bool HasExtension(const char* name) {
  const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (list == nullptr) return false;
  const size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p != nullptr; p = std::strstr(p + n, name)) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

template <class F>
F Call(void* p) {
  return reinterpret_cast<F>(p);
}

void ClearErrors() {
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// A vertex in the buffer object: position, normal, colour side by side.
constexpr size_t kVertexFloats = 3 + 3 + 4;
constexpr size_t kVertexBytes = kVertexFloats * sizeof(float);

// The flat arrays as shared vertices and one index per flat vertex:
// newVertex(v) for each flat vertex v that starts a shared one, index(id)
// for every flat vertex in order. A vertex equal, bit for bit, to one of
// the last four shared ones reuses it (a quadrilateral's fan repeats two
// corners, a run of lines of one curve each joint), so the picture stays
// the same and the GPU transforms and lights each such corner once.
// Returns the number of shared vertices.
template <class NewVertex, class Index>
uint32_t ShareVertices(const TModelArrays& a, NewVertex&& newVertex, Index&& index) {
  constexpr int kRecent = 4;
  size_t recentFlat[kRecent] = {};
  uint32_t recentId[kRecent] = {};
  int held = 0, next = 0;
  uint32_t shared = 0;
  const auto same = [&a](size_t x, size_t y) {
    return std::memcmp(&a.positions[3 * x], &a.positions[3 * y], 3 * sizeof(float)) == 0 &&
           std::memcmp(&a.normals[3 * x], &a.normals[3 * y], 3 * sizeof(float)) == 0 &&
           std::memcmp(&a.colours[4 * x], &a.colours[4 * y], 4 * sizeof(float)) == 0;
  };
  const size_t flat = static_cast<size_t>(a.VertexCount());
  for (size_t v = 0; v < flat; ++v) {
    int found = -1;
    for (int k = 0; k < held && found < 0; ++k) {
      if (same(v, recentFlat[k])) found = k;
    }
    if (found >= 0) {
      index(recentId[found]);
      continue;
    }
    newVertex(v);
    recentFlat[next] = v;
    recentId[next] = shared;
    next = (next + 1) % kRecent;
    held = std::min(held + 1, kRecent);
    index(shared++);
  }
  return shared;
}

}  // namespace

TContextRenderer::TContextRenderer(const ProcLookup& lookup) {
  if (!lookup) return;
  const char* suffix = nullptr;
  if (HasCoreBuffers()) {
    suffix = "";
  } else if (HasExtension("GL_ARB_vertex_buffer_object")) {
    suffix = "ARB";
  } else {
    return;
  }
  const auto find = [&](const char* base) {
    char name[40];
    std::snprintf(name, sizeof name, "%s%s", base, suffix);
    return lookup(name);
  };
  void* gen = find("glGenBuffers");
  void* bind = find("glBindBuffer");
  void* data = find("glBufferData");
  void* subData = find("glBufferSubData");
  void* del = find("glDeleteBuffers");
  if (!gen || !bind || !data || !subData || !del) return;
  gl_ = {gen, bind, data, subData, del};
}

TContextRenderer::~TContextRenderer() {
  if (buffers_[0] != 0) Call<PFNGLDELETEBUFFERSPROC>(gl_.del)(2, buffers_);
}

bool TContextRenderer::Upload(const TModelArrays& a) {
  const size_t flat = static_cast<size_t>(a.VertexCount());
  const uint32_t shared = ShareVertices(a, [](size_t) {}, [](uint32_t) {});
  ClearErrors();
  if (buffers_[0] == 0) Call<PFNGLGENBUFFERSPROC>(gl_.gen)(2, buffers_);
  const auto bind = Call<PFNGLBINDBUFFERPROC>(gl_.bind);
  const auto data = Call<PFNGLBUFFERDATAPROC>(gl_.data);
  const auto subData = Call<PFNGLBUFFERSUBDATAPROC>(gl_.subData);
  bind(GL_ARRAY_BUFFER, buffers_[0]);
  bind(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
  data(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shared * kVertexBytes), nullptr, GL_STATIC_DRAW);
  data(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat * sizeof(GLuint)), nullptr, GL_STATIC_DRAW);
  bool ok = glGetError() == GL_NO_ERROR;
  if (ok) {
    // Sent a block at a time: no second copy of a large model in memory.
    constexpr size_t kBlock = 1 << 15;
    std::vector<float> vertices;
    std::vector<GLuint> indices;
    vertices.reserve(kBlock * kVertexFloats);
    indices.reserve(kBlock);
    GLintptr vertexBytes = 0, indexBytes = 0;
    const auto send = [&](GLenum target, auto& block, GLintptr& at) {
      const auto bytes = static_cast<GLsizeiptr>(block.size() * sizeof(block[0]));
      subData(target, at, bytes, block.data());
      at += bytes;
      block.clear();
    };
    ShareVertices(
        a,
        [&](size_t v) {
          vertices.insert(vertices.end(), &a.positions[3 * v], &a.positions[3 * v] + 3);
          vertices.insert(vertices.end(), &a.normals[3 * v], &a.normals[3 * v] + 3);
          vertices.insert(vertices.end(), &a.colours[4 * v], &a.colours[4 * v] + 4);
          if (vertices.size() == kBlock * kVertexFloats) send(GL_ARRAY_BUFFER, vertices, vertexBytes);
        },
        [&](uint32_t id) {
          indices.push_back(id);
          if (indices.size() == kBlock) send(GL_ELEMENT_ARRAY_BUFFER, indices, indexBytes);
        });
    send(GL_ARRAY_BUFFER, vertices, vertexBytes);
    send(GL_ELEMENT_ARRAY_BUFFER, indices, indexBytes);
    ok = glGetError() == GL_NO_ERROR;
  }
  ++uploads_;
  held_ = ok ? shared : 0;
  // Out of memory on the GPU's side: the arrays are drawn from client
  // memory instead, and the buffers given back.
  if (!ok) {
    data(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
    data(GL_ELEMENT_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
  }
  bind(GL_ELEMENT_ARRAY_BUFFER, 0);
  bind(GL_ARRAY_BUFFER, 0);
  return ok;
}

void TContextRenderer::Draw(const TViewInput& in, const TModelArrays* arrays, const TLights& lights) {
  const bool keep = arrays != nullptr && arrays->generation != 0 && UsesBufferObjects() &&
                    !arrays->runs.empty() && in.map.Usable();
  if (keep && arrays->generation != generation_) {
    generation_ = arrays->generation;
    failed_ = !Upload(*arrays);
  }
  const bool fromBuffer = keep && !failed_;
  RenderFrame(
      in, lights,
      [&] {
        if (arrays == nullptr) return;
        if (!fromBuffer) {
          DrawModelArrays(*arrays, in.hidden,
                          {arrays->positions.data(), arrays->normals.data(), arrays->colours.data()});
          return;
        }
        // Offsets into a shared vertex: position, normal, colour.
        const auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
        const auto bind = Call<PFNGLBINDBUFFERPROC>(gl_.bind);
        bind(GL_ARRAY_BUFFER, buffers_[0]);
        bind(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        DrawModelArrays(*arrays, in.hidden,
                        {offset(0), offset(3 * sizeof(float)), offset(6 * sizeof(float)),
                         static_cast<int32_t>(kVertexBytes), true});
        bind(GL_ELEMENT_ARRAY_BUFFER, 0);
        bind(GL_ARRAY_BUFFER, 0);
      },
      arrays != nullptr && arrays->addedSurfaces);
}

}  // namespace vilk
