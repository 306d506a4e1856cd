#include "win32/GLSurface.h"

#include <GL/gl.h>

#include <cstdint>

namespace vilk {

int SetupPixelFormat(HDC hdc) {
  static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 32;
  pfd.iLayerType = PFD_MAIN_PLANE;
  const int format = ChoosePixelFormat(hdc, &pfd);
  // Has to precede wglCreateContext, which goes by the format set here. Windows lets a window's
  // format be set only once.
  SetPixelFormat(hdc, format, &pfd);
  return format;
}

bool TGLSurface::AcquireDeviceContext(HWND window) {
  window_ = window;
  hdc_ = GetDC(window);
  return hdc_ != nullptr;
}

namespace {

// wglGetProcAddress answers 1, 2, 3 or -1 instead of null on some drivers.
void* ProcAddress(const char* name) {
  const auto p = reinterpret_cast<intptr_t>(wglGetProcAddress(name));
  return p == 0 || p == 1 || p == 2 || p == 3 || p == -1 ? nullptr : reinterpret_cast<void*>(p);
}

HGLRC CreateRenderingContext(HDC hdc) {
#ifdef VILK_FAKE_NO_RENDERING_CONTEXT
  // The test build of a machine whose driver cannot give a context.
  static_cast<void>(hdc);
  SetLastError(ERROR_INVALID_PIXEL_FORMAT);
  return nullptr;
#else
  return wglCreateContext(hdc);
#endif
}

}  // namespace

bool TGLSurface::MakeCurrent() {
  pixelFormat_ = SetupPixelFormat(hdc_);
  hrc_ = CreateRenderingContext(hdc_);
  // Without a context wglMakeCurrent(hdc, NULL) only releases, and succeeds.
  current_ = hrc_ != nullptr && wglMakeCurrent(hdc_, hrc_) != FALSE;
  if (current_) {
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    renderer_ = std::make_unique<TContextRenderer>(ProcAddress);
  }
  return current_;
}

void TGLSurface::Release() {
  // Its buffer object goes while the context is still current.
  renderer_.reset();
  if (hrc_ != nullptr || current_) wglMakeCurrent(nullptr, nullptr);
  if (hrc_ != nullptr) wglDeleteContext(hrc_);
  if (hdc_ != nullptr) ReleaseDC(window_, hdc_);
  hrc_ = nullptr;
  hdc_ = nullptr;
  current_ = false;
}

void TGLSurface::Draw(const TViewInput& in, const TModelArrays& arrays) {
  if (renderer_) renderer_->Draw(in, &arrays);
}

void TGLSurface::Present() const {
  if (current_) SwapBuffers(hdc_);
}

}  // namespace vilk
