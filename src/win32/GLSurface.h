#pragma once
// The OpenGL surface of the view window through GDI and WGL: the window's
// device context, the pixel format of the view, one rendering
// context made current on it with its renderer, and the buffer swap that
// presents a frame.
#include <windows.h>

#include <memory>

#include "view/ContextRenderer.h"

namespace vilk {

// Fills the view's pixel format descriptor (double-buffered RGBA, 24 colour
// and 32 depth bits, drawing to a window with OpenGL), chooses the nearest
// format of `hdc` and sets it. Neither result is checked: a failure shows
// later, when the rendering context cannot be made current. Returns the
// chosen format's index (0 when none).
int SetupPixelFormat(HDC hdc);

class TGLSurface {
 public:
  TGLSurface() = default;
  ~TGLSurface() { Release(); }
  TGLSurface(const TGLSurface&) = delete;
  TGLSurface& operator=(const TGLSurface&) = delete;

  // GetDC of `window`; false when the window has no device context.
  bool AcquireDeviceContext(HWND window);
  // Pixel format, wglCreateContext and wglMakeCurrent, and the context's
  // renderer (buffer objects through wglGetProcAddress where offered);
  // false when no context could be created or made current (OpenGL
  // unavailable).
  bool MakeCurrent();
  // Releases and deletes the rendering context and gives the device
  // context back. Safe to call more than once.
  void Release();

  bool Ready() const { return current_; }
  // One frame into the back buffer by the context's renderer.
  void Draw(const TViewInput& in, const TModelArrays& arrays);
  // Presents the back buffer.
  void Present() const;

 private:
  HWND window_ = nullptr;
  HDC hdc_ = nullptr;
  HGLRC hrc_ = nullptr;
  int pixelFormat_ = 0;
  bool current_ = false;
  std::unique_ptr<TContextRenderer> renderer_;
};

}  // namespace vilk
