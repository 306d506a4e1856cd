/*
 * Renders a caller's drawing into a temporary framebuffer object and copies the pixels out as
 * packed RGB. The entry points are looked up and the size is checked before anything is created,
 * so those early failures leave the context's bindings alone. After that there is one way out,
 * whether or not the framebuffer proved complete: the earlier binding is restored and the
 * temporary objects are deleted.
 */
#include "view/OffscreenPicture.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace vilk {

namespace {

// The framebuffer object's names and constants are the same in OpenGL
// 3.0, ARB_framebuffer_object and EXT_framebuffer_object.
constexpr GLenum kFramebuffer = 0x8D40;
constexpr GLenum kRenderbuffer = 0x8D41;
constexpr GLenum kColourAttachment0 = 0x8CE0;
constexpr GLenum kDepthAttachment = 0x8D00;
constexpr GLenum kRgba8 = 0x8058;
constexpr GLenum kDepth24 = 0x81A6;
constexpr GLenum kFramebufferComplete = 0x8CD5;
constexpr GLenum kFramebufferBinding = 0x8CA6;
constexpr GLenum kMaxRenderbufferSize = 0x84E8;

#ifndef APIENTRY
#define APIENTRY
#endif
using GenFn = void(APIENTRY*)(GLsizei, GLuint*);
using BindFn = void(APIENTRY*)(GLenum, GLuint);
using StorageFn = void(APIENTRY*)(GLenum, GLenum, GLsizei, GLsizei);
using AttachFn = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint);
using StatusFn = GLenum(APIENTRY*)(GLenum);
using DeleteFn = void(APIENTRY*)(GLsizei, const GLuint*);

struct FramebufferCalls {
  GenFn genFramebuffers, genRenderbuffers;
  BindFn bindFramebuffer, bindRenderbuffer;
  StorageFn renderbufferStorage;
  AttachFn framebufferRenderbuffer;
  StatusFn checkFramebufferStatus;
  DeleteFn deleteFramebuffers, deleteRenderbuffers;

  // The core names, else the EXT ones.
  bool Load(const TGLProcLookup& lookup) {
    // A set counts only if all nine functions share one suffix, so core and EXT calls are never
    // mixed. A missing glGenFramebuffers, say, sends the whole set to the EXT names. After a false
    // return the pointers must not be used.
    for (const char* suffix : {"", "EXT"}) {
      const auto get = [&](const char* name) { return lookup((std::string(name) + suffix).c_str()); };
      genFramebuffers = reinterpret_cast<GenFn>(get("glGenFramebuffers"));
      genRenderbuffers = reinterpret_cast<GenFn>(get("glGenRenderbuffers"));
      bindFramebuffer = reinterpret_cast<BindFn>(get("glBindFramebuffer"));
      bindRenderbuffer = reinterpret_cast<BindFn>(get("glBindRenderbuffer"));
      renderbufferStorage = reinterpret_cast<StorageFn>(get("glRenderbufferStorage"));
      framebufferRenderbuffer = reinterpret_cast<AttachFn>(get("glFramebufferRenderbuffer"));
      checkFramebufferStatus = reinterpret_cast<StatusFn>(get("glCheckFramebufferStatus"));
      deleteFramebuffers = reinterpret_cast<DeleteFn>(get("glDeleteFramebuffers"));
      deleteRenderbuffers = reinterpret_cast<DeleteFn>(get("glDeleteRenderbuffers"));
      if (genFramebuffers && genRenderbuffers && bindFramebuffer && bindRenderbuffer &&
          renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus &&
          deleteFramebuffers && deleteRenderbuffers) {
        return true;
      }
    }
    return false;
  }
};

}  // namespace

bool DrawOffscreen(const TGLProcLookup& lookup, int32_t width, int32_t height,
                   const std::function<void()>& draw, std::vector<uint8_t>& rgb) {
  rgb.clear();
  FramebufferCalls gl{};
  // The lookup is tested before Load, because calling an empty std::function throws.
  if (width <= 0 || height <= 0 || !lookup || !gl.Load(lookup)) return false;
  // Starts at 0 so that a query that fails, and writes nothing, refuses every size.
  GLint maxSize = 0;
  glGetIntegerv(kMaxRenderbufferSize, &maxSize);
  if (width > maxSize || height > maxSize) return false;

  // The binding to restore need not be 0: a toolkit may be drawing into a framebuffer object of
  // its own.
  GLint before = 0;
  glGetIntegerv(kFramebufferBinding, &before);
  GLuint fbo = 0;
  GLuint buffers[2] = {0, 0};
  gl.genFramebuffers(1, &fbo);
  gl.genRenderbuffers(2, buffers);
  gl.bindFramebuffer(kFramebuffer, fbo);
  gl.bindRenderbuffer(kRenderbuffer, buffers[0]);
  gl.renderbufferStorage(kRenderbuffer, kRgba8, width, height);
  gl.framebufferRenderbuffer(kFramebuffer, kColourAttachment0, kRenderbuffer, buffers[0]);
  gl.bindRenderbuffer(kRenderbuffer, buffers[1]);
  gl.renderbufferStorage(kRenderbuffer, kDepth24, width, height);
  gl.framebufferRenderbuffer(kFramebuffer, kDepthAttachment, kRenderbuffer, buffers[1]);
  gl.bindRenderbuffer(kRenderbuffer, 0);

  const bool complete = gl.checkFramebufferStatus(kFramebuffer) == kFramebufferComplete;
  if (complete) {
    // The callback must set its own viewport, as RenderFrame does, and leave this framebuffer
    // bound, since the read below takes its pixels from whichever one is bound.
    draw();
    glFinish();
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> up(row * static_cast<size_t>(height));
    // The default alignment of 4 would pad rows: at width 5 a row is 15 bytes but would be written
    // as 16, running past the end of the tightly sized buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(kColourAttachment0);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, up.data());
    // OpenGL's rows start at the bottom.
    rgb.resize(up.size());
    // With height 3, output row 0 comes from row 2 and row 2 from row 0.
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(rgb.data() + static_cast<size_t>(y) * row,
                  up.data() + static_cast<size_t>(height - 1 - y) * row, row);
    }
  }
  // Rebinding comes first, because deleting a bound framebuffer object makes OpenGL fall back to
  // binding 0.
  gl.bindFramebuffer(kFramebuffer, static_cast<GLuint>(before));
  gl.deleteRenderbuffers(2, buffers);
  gl.deleteFramebuffers(1, &fbo);
  return complete;
}

}  // namespace vilk
