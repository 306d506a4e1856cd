#pragma once
// A picture of the view drawn off-screen: a frame buffer object of the
// picture's size in the current context (OpenGL 3.0, ARB or EXT
// framebuffer objects, found through the toolkit's procedure lookup), so
// its size is not bound to the window's and nothing of it shows.
#include <cstdint>
#include <functional>
#include <vector>

namespace vilk {

// The toolkit's lookup of an OpenGL entry point by name (Qt's
// QOpenGLContext::getProcAddress, wglGetProcAddress); null when missing.
using TGLProcLookup = std::function<void*(const char* name)>;

// Calls `draw` with a `width` x `height` frame buffer bound (colour and
// depth) and reads it back into `rgb`: 3 bytes a pixel, rows from the top.
// The frame buffer bound before is bound again. False, with `rgb` empty,
// when the context has no frame buffer objects or cannot make one that
// large.
bool DrawOffscreen(const TGLProcLookup& lookup, int32_t width, int32_t height,
                   const std::function<void()>& draw, std::vector<uint8_t>& rgb);

}  // namespace vilk
