// A context's renderer: the arrays go to the GPU once per build, hiding a
// layer or turning the camera sends nothing, and every way of drawing gives
// RenderScene's picture.
#include <gtest/gtest.h>

#include "support/OsMesaContext.h"
#include "view/ContextRenderer.h"

namespace vilk {
namespace {

constexpr int kW = 160, kH = 120;

void AddSmallModel(T3DEntData& m) {
  m.AddLine(255, 255, 0, -900, -900, 0, -900, -900, 900);
  m.AddFace3(200, 30, 30, -500, -500, 0, 500, -500, 0, 0, 0, 800);
  m.AddFace4(30, 200, 30, -500, 500, 0, 500, 500, 0, 500, 500, 600, -500, 500, 600);
}

TEST(ContextRenderer, UploadsOncePerBuildAndDrawsRenderScenesPicture) {
  test::OsMesaContext gl(kW, kH);
  ASSERT_TRUE(gl.ok());
  TContextRenderer renderer(test::OsMesaProcLookup);
  ASSERT_TRUE(renderer.UsesBufferObjects());
  T3DEntData m;
  AddSmallModel(m);
  TViewInput in{{0, 0, 1000}, {25, 8, -30}, kW, kH, {}};
  TModelArrays arrays = BuildModelArrays(m, in.map);
  const auto reference = [&] {
    RenderScene(in, &arrays);
    return gl.Frame();
  };

  for (const TCamera cam : {TCamera{25, 8, -30}, TCamera{40, -3, 100}, TCamera{25, 8, -30}}) {
    in.camera = cam;
    renderer.Draw(in, &arrays);
    EXPECT_EQ(gl.Frame(), reference());
  }
  in.hidden.set(0);
  renderer.Draw(in, &arrays);
  EXPECT_EQ(gl.Frame(), reference());
  EXPECT_EQ(renderer.Uploads(), 1);

  // A new build is sent again; arrays of no build never are, and still show.
  in.hidden.reset();
  arrays = BuildModelArrays(m, in.map);
  renderer.Draw(in, &arrays);
  EXPECT_EQ(renderer.Uploads(), 2);
  EXPECT_EQ(gl.Frame(), reference());
  arrays.generation = 0;
  arrays.colours.assign(arrays.colours.size(), 1.0f);  // changed in place: white
  renderer.Draw(in, &arrays);
  EXPECT_EQ(renderer.Uploads(), 2);
  EXPECT_EQ(gl.Frame(), reference());
}

// A quadrilateral's fan repeats two corners and a curve's lines their
// joints: each is held once, and the picture stays RenderScene's.
TEST(ContextRenderer, HoldsRepeatedVerticesOnce) {
  test::OsMesaContext gl(kW, kH);
  ASSERT_TRUE(gl.ok());
  T3DEntData m;
  m.AddFace4(30, 200, 30, -500, 500, 0, 500, 500, 0, 500, 500, 600, -500, 500, 600);
  m.AddLine(255, 0, 0, -900, -900, 0, -300, -900, 0);  // a curve of three lines
  m.AddLine(255, 0, 0, -300, -900, 0, 0, -500, 0);
  m.AddLine(255, 0, 0, 0, -500, 0, 300, -200, 0);
  m.AddLine(0, 0, 255, 300, -200, 0, 900, 0, 0);  // another colour: its own corners
  const TViewInput in{{0, 0, 1000}, {25, 8, -30}, kW, kH, {}};
  const TModelArrays arrays = BuildModelArrays(m, in.map);
  ASSERT_EQ(arrays.VertexCount(), 6 + 8);
  TContextRenderer renderer(test::OsMesaProcLookup);
  renderer.Draw(in, &arrays);
  EXPECT_EQ(renderer.HeldVertices(), 4 + 4 + 2);
  const auto shared = gl.Frame();
  RenderScene(in, &arrays);
  EXPECT_EQ(shared, gl.Frame());
}

TEST(ContextRenderer, WithoutALookupOrWithoutBuffersDrawsFromClientMemory) {
  test::OsMesaContext gl(kW, kH);
  ASSERT_TRUE(gl.ok());
  TContextRenderer noLookup;
  TContextRenderer lookupFindsNothing([](const char*) -> void* { return nullptr; });
  EXPECT_FALSE(noLookup.UsesBufferObjects());
  EXPECT_FALSE(lookupFindsNothing.UsesBufferObjects());
  T3DEntData m;
  AddSmallModel(m);
  const TViewInput in{{0, 0, 1000}, {}, kW, kH, {}};
  const TModelArrays arrays = BuildModelArrays(m, in.map);
  RenderScene(in, &arrays);
  const auto reference = gl.Frame();
  for (TContextRenderer* r : {&noLookup, &lookupFindsNothing}) {
    r->Draw(in, &arrays);
    EXPECT_EQ(gl.Frame(), reference);
    EXPECT_EQ(r->Uploads(), 0);
  }
}

}  // namespace
}  // namespace vilk
