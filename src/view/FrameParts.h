#pragma once
// The two halves of a frame that RenderScene and TContextRenderer share:
// the frame around the model, and the model's arrays drawn from wherever
// they are (client memory, or offsets into a bound buffer object).
#include <cstdint>
#include <functional>

#include "view/Renderer.h"

namespace vilk {

// Clear, camera, lights, axes, `drawModel`, ground, as RenderScene
// describes; `addedSurfaces` pushes the ground behind the added faces.
void RenderFrame(const TViewInput& in, const TLights& lights, const std::function<void()>& drawModel,
                 bool addedSurfaces);

// Where the three arrays of a TModelArrays are for glVertexPointer and its
// siblings: addresses, or byte offsets while a buffer object is bound, with
// the bytes from one vertex to the next (0: each array packed on its own).
// Indexed: the runs' vertex numbers are places in the bound element buffer
// (32-bit indices), one per vertex of the flat arrays.
struct TArraySource {
  const void* positions;
  const void* normals;
  const void* colours;
  int32_t stride = 0;
  bool indexed = false;
};

// The shown runs of `a` with colour material, from `from`.
void DrawModelArrays(const TModelArrays& a, const TLayerSet& hidden, const TArraySource& from);

}  // namespace vilk
