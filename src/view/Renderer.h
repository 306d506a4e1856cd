#pragma once
// One frame of the 3D view in OpenGL 1.1 fixed-function calls with GLU: the
// three axes, the model's vertex arrays in store order under two lights
// (the runs of hidden layers left out) and the half-transparent ground
// square (which loses to anything of the model at height 0), on a grey
// background. Faces the conversion added lose depth ties to the lines that
// outline them. Needs a current context (without one every call does
// nothing); presents nothing.
#include <cstdint>
#include <functional>

#include "view/ModelArrays.h"
#include "view/Scene.h"

namespace vilk {

struct TViewInput {
  TSceneMap map;                  // from the conversion
  TCamera camera;                 // the three track bars
  int32_t width = 0, height = 0;  // client size in pixels; height 0 counts as 1
  TLayerSet hidden;               // layers not drawn
};

// Draws one frame into the current draw buffer: the model from `arrays`
// (built by BuildModelArrays for in.map; none: axes and ground only). With
// an unusable map (vmax 0) only the background is drawn.
//
// The light positions are given before the camera is set, so they follow
// the model-view matrix the previous frame left: after a camera change the
// picture settles with the second frame.
void RenderScene(const TViewInput& in, const TModelArrays* arrays);

// The frame RenderScene draws with `drawModel` in place of the arrays:
// called with the lights and matrices set and lighting on, it sets its own
// materials. For a reference picture drawn another way.
void RenderSceneWith(const TViewInput& in, const std::function<void()>& drawModel);

}  // namespace vilk
