#pragma once
// An off-screen OpenGL context in main memory, for rendering without any
// display (tests and the renderer benchmark). The binary must link OSMesa
// before libGL, or the gl* calls go to a library with no current context.
#include <GL/osmesa.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vilk::test {

// OpenGL's functions by name in the current OSMesa context, as a window's
// toolkit looks them up (TContextRenderer's lookup).
inline void* OsMesaProcLookup(const char* name) {
  return reinterpret_cast<void*>(OSMesaGetProcAddress(name));
}

class OsMesaContext {
 public:
  OsMesaContext(int width, int height)
      : width_(width), height_(height), buffer_(static_cast<size_t>(width) * height * 4) {
    ctx_ = OSMesaCreateContextExt(OSMESA_RGBA, 32, 0, 0, nullptr);
    if (ctx_ != nullptr) {
      current_ = OSMesaMakeCurrent(ctx_, buffer_.data(), GL_UNSIGNED_BYTE, width, height) != 0;
    }
  }
  ~OsMesaContext() {
    if (ctx_ != nullptr) OSMesaDestroyContext(ctx_);
  }
  OsMesaContext(const OsMesaContext&) = delete;
  OsMesaContext& operator=(const OsMesaContext&) = delete;

  bool ok() const { return current_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // RGBA of the pixel at (x, y), y counted from the bottom as in OpenGL.
  std::array<uint8_t, 4> Pixel(int x, int y) const {
    glFinish();
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return {buffer_[i], buffer_[i + 1], buffer_[i + 2], buffer_[i + 3]};
  }

  // The whole frame, rows from the bottom.
  std::vector<uint8_t> Frame() const {
    glFinish();
    return buffer_;
  }

 private:
  int width_, height_;
  std::vector<uint8_t> buffer_;
  OSMesaContext ctx_ = nullptr;
  bool current_ = false;
};

}  // namespace vilk::test
