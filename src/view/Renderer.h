#pragma once
// One frame of the 3D view in OpenGL 1.1 fixed-function calls with GLU: the
// three axes, the model in store order under two lights and the
// half-transparent ground square (which loses to anything of the model at
// height 0), on a grey background. Needs a current
// context (without one every call does nothing); presents nothing.
#include <cstdint>

#include "model/T3DEntData.h"
#include "view/ModelArrays.h"
#include "view/Scene.h"

namespace vilk {

struct TViewInput {
  const T3DEntData* model = nullptr;  // none: axes and ground only
  TSceneMap map;                      // from the conversion
  TCamera camera;                     // the three track bars
  int32_t width = 0, height = 0;      // client size in pixels; height 0 counts as 1
};

// Draws one frame into the current draw buffer. With `arrays` (built from
// in.model and in.map by BuildModelArrays) the model goes out as vertex
// arrays, otherwise item by item in immediate mode; the picture is the same.
// With an unusable map (vmax 0) only the background is drawn.
//
// The light positions are given before the camera is set, so they follow
// the model-view matrix the previous frame left: after a camera change the
// picture settles with the second frame.
void RenderScene(const TViewInput& in, const TModelArrays* arrays = nullptr);

}  // namespace vilk
