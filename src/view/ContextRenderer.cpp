#include "view/ContextRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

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
  if (buffer_ != 0) Call<PFNGLDELETEBUFFERSPROC>(gl_.del)(1, &buffer_);
}

bool TContextRenderer::Upload(const TModelArrays& a) {
  const auto bytes = [](const std::vector<float>& v) {
    return static_cast<GLsizeiptr>(v.size() * sizeof(float));
  };
  const GLsizeiptr p = bytes(a.positions), n = bytes(a.normals), c = bytes(a.colours);
  ClearErrors();
  if (buffer_ == 0) Call<PFNGLGENBUFFERSPROC>(gl_.gen)(1, &buffer_);
  Call<PFNGLBINDBUFFERPROC>(gl_.bind)(GL_ARRAY_BUFFER, buffer_);
  Call<PFNGLBUFFERDATAPROC>(gl_.data)(GL_ARRAY_BUFFER, p + n + c, nullptr, GL_STATIC_DRAW);
  Call<PFNGLBUFFERSUBDATAPROC>(gl_.subData)(GL_ARRAY_BUFFER, 0, p, a.positions.data());
  Call<PFNGLBUFFERSUBDATAPROC>(gl_.subData)(GL_ARRAY_BUFFER, p, n, a.normals.data());
  Call<PFNGLBUFFERSUBDATAPROC>(gl_.subData)(GL_ARRAY_BUFFER, p + n, c, a.colours.data());
  ++uploads_;
  // Out of memory on the GPU's side: the arrays are drawn from client
  // memory instead, and the buffer given back.
  const bool ok = glGetError() == GL_NO_ERROR;
  if (!ok) Call<PFNGLBUFFERDATAPROC>(gl_.data)(GL_ARRAY_BUFFER, 0, nullptr, GL_STATIC_DRAW);
  Call<PFNGLBINDBUFFERPROC>(gl_.bind)(GL_ARRAY_BUFFER, 0);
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
        // Offsets into the bound buffer: positions, normals, colours.
        const size_t p = arrays->positions.size() * sizeof(float);
        const size_t n = arrays->normals.size() * sizeof(float);
        const auto offset = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
        Call<PFNGLBINDBUFFERPROC>(gl_.bind)(GL_ARRAY_BUFFER, buffer_);
        DrawModelArrays(*arrays, in.hidden, {offset(0), offset(p), offset(p + n)});
        Call<PFNGLBINDBUFFERPROC>(gl_.bind)(GL_ARRAY_BUFFER, 0);
      },
      arrays != nullptr && arrays->addedSurfaces);
}

}  // namespace vilk
