#pragma once
// The renderer of one OpenGL context, which a window keeps beside its
// context: RenderScene's frame, with the model's arrays held on the GPU.
// Where the context offers OpenGL 1.5 or ARB_vertex_buffer_object (found
// through the procedure lookup passed in, the toolkit's or WGL's) the arrays
// live in buffer objects, sent again only when their generation changes:
// the vertices that repeat their neighbours (a quadrilateral's shared
// corners, the joints of a curve's lines) held once and drawn through an
// index per vertex. Otherwise, or when the upload fails, they are drawn
// from client memory as RenderScene draws them. The picture is the same
// either way.
#include <cstdint>
#include <functional>

#include "view/Renderer.h"

namespace vilk {

class TContextRenderer {
 public:
  // The address of an OpenGL function by name, or null when the context has
  // none: QOpenGLContext::getProcAddress, wglGetProcAddress, ...
  using ProcLookup = std::function<void*(const char* name)>;

  // Needs its context current. Without a lookup, client arrays only.
  explicit TContextRenderer(const ProcLookup& lookup = {});
  // Deletes the buffer object: the context must be current (or already
  // gone, which frees it with everything else).
  ~TContextRenderer();
  TContextRenderer(const TContextRenderer&) = delete;
  TContextRenderer& operator=(const TContextRenderer&) = delete;

  // One complete frame into the current draw buffer (see RenderScene).
  // Arrays with generation 0 (not from BuildModelArrays) are never kept.
  void Draw(const TViewInput& in, const TModelArrays* arrays, const TLights& lights = {});

  bool UsesBufferObjects() const { return gl_.bind != nullptr; }
  // How many times arrays were sent to a buffer object, and how many shared
  // vertices the last upload held (for tests and benchmarks).
  int64_t Uploads() const { return uploads_; }
  int64_t HeldVertices() const { return held_; }

 private:
  bool Upload(const TModelArrays& a);

  // The five buffer entry points, core or ARB (their signatures are the
  // same); all null when buffer objects are not used.
  struct {
    void* gen = nullptr;
    void* bind = nullptr;
    void* data = nullptr;
    void* subData = nullptr;
    void* del = nullptr;
  } gl_;
  uint32_t buffers_[2] = {0, 0};  // the shared vertices and the indices
  uint64_t generation_ = 0;  // of the arrays in buffer_; 0: none held
  bool failed_ = false;      // the upload of generation_ failed: client arrays
  int64_t uploads_ = 0;
  int64_t held_ = 0;
};

}  // namespace vilk
