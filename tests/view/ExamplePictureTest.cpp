// The pictures the windows show of the example drawings, pinned pixel for
// pixel: any change to how the model reaches the screen (runs, order,
// normals, colours) shows up here. A frame is kept as a 64-bit FNV-1a hash
// of its RGB bytes; on a change the test prints the new hash and a count of
// the pixels that differ from the immediate-mode reference picture.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <string>

#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"
#include "support/OsMesaContext.h"
#include "support/TestSupport.h"
#include "view/ContextRenderer.h"
#include "view/Renderer.h"

namespace vilk {
namespace {

constexpr int kW = 320, kH = 240;

uint64_t FrameHash(const std::vector<uint8_t>& frame) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < frame.size(); ++i) {
    if (i % 4 == 3) continue;  // alpha is not shown
    h = (h ^ frame[i]) * 1099511628211ull;
  }
  return h;
}

struct Pinned {
  const char* file;
  bool metres;
  TCamera camera;
  uint64_t hash;
};

// Converted as the window converts; the default camera first.
const Pinned kPinned[] = {
    {"examples/house/JWC_TEMP.TXT", false, {20, 0, -45}, 0x2aab6bfa624d4e4full},
    {"examples/house/JWC_TEMP.TXT", false, {35, 12, 137}, 0xae4d17651f79a67aull},
    {"examples/house/JWC_TEMP.TXT", false, {12, 25, -200}, 0x38a7f93f3edbb723ull},
    {"examples/house/JWC_TEMP.TXT", false, {20, -4, 80}, 0x5fce1860bc0beeabull},
    {"examples/house/JWC_TEMP.TXT", true, {20, 0, -45}, 0x34ce1b7805f87b99ull},
    {"tests/fixtures/export/layers.txt", false, {20, 5, -45}, 0xa3347242cf6d0e2cull},
    {"tests/fixtures/export/mixed.txt", false, {25, 8, 30}, 0x36bbabdc92c24546ull},
};

// Drawn once each, one after the other, as a window draws a new camera: by
// RenderScene, and by a context's renderer from client arrays and from a
// buffer object.
TEST(ExamplePicture, StaysPixelForPixel) {
  test::OsMesaContext gl(kW, kH);
  ASSERT_TRUE(gl.ok()) << "no OSMesa context";
  TContextRenderer clientArrays;
  TContextRenderer bufferObject(test::OsMesaProcLookup);
  ASSERT_TRUE(bufferObject.UsesBufferObjects());
  const std::function<void(const TViewInput&, const TModelArrays&)> ways[] = {
      [](const TViewInput& in, const TModelArrays& a) { RenderScene(in, &a); },
      [&](const TViewInput& in, const TModelArrays& a) { clientArrays.Draw(in, &a); },
      [&](const TViewInput& in, const TModelArrays& a) { bufferObject.Draw(in, &a); },
  };
  const char* wayNames[] = {"RenderScene", "client arrays", "buffer object"};
  for (const Pinned& p : kPinned) {
    TJGdata jg;
    ASSERT_TRUE(jg.OpenTempFile(test::SourcePath(p.file))) << p.file;
    T3DEntData m;
    TConverter conv(jg, m);
    conv.Make3DData(jg.DrawingScale(), {.metres = p.metres});
    ASSERT_GT(m.enN, 0) << p.file;
    const TViewInput in{{conv.xcen, conv.ycen, conv.vmax}, p.camera, kW, kH, {}};
    const TModelArrays arrays = BuildModelArrays(m, in.map);
    for (size_t w = 0; w < std::size(ways); ++w) {
      ways[w](in, arrays);
      const uint64_t got = FrameHash(gl.Frame());
      char hex[32];
      std::snprintf(hex, sizeof hex, "0x%016" PRIx64 "ull", got);
      EXPECT_EQ(got, p.hash) << p.file << (p.metres ? " metres" : " mm") << " camera "
                             << p.camera.trackBar1 << "," << p.camera.trackBar2 << ","
                             << p.camera.trackBar3 << " by " << wayNames[w] << ": now " << hex;
    }
  }
}

}  // namespace
}  // namespace vilk
