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
#include <optional>

#include "camera/Camera.h"
#include "view/ModelArrays.h"
#include "view/ViewMarks.h"

namespace vilk {

struct TViewInput {
  TSceneMap map;                  // from the conversion
  TCamera camera;                 // the three track bars
  int32_t width = 0, height = 0;  // client size in pixels; height 0 counts as 1
  TLayerSet hidden;               // layers not drawn
  // The camera drawn when set (over the same extent as `map`); otherwise
  // the design's camera of the three track bars.
  std::optional<TViewCamera> view{};
  // A section: the model above this height (model z) is not drawn.
  std::optional<double> cutZ{};
  // Drawn over the picture when set (the tools' marks).
  const TViewMarks* marks = nullptr;

  TViewCamera Camera() const { return view ? *view : TViewCamera::Design(map, camera); }
};

// Where the two lights stand. Their positions are given under a model-view
// matrix of their own: none means the frame's own camera, which puts them
// at scene point (1, 1, 1) with the spot along scene -Z, the picture of a
// view at rest. (The design gives them before the frame's camera is set, so
// they follow the previous frame's matrix: passing that matrix here gives
// the picture of the first frame after a camera change.)
struct TLights {
  std::optional<TMatrix4> modelView;
};

// Draws one frame into the current draw buffer: the model from `arrays`
// (built by BuildModelArrays for in.map; none: axes and ground only), sent
// from client memory. With an unusable map (vmax 0) only the background is
// drawn. Nothing of the frame depends on the one before: the camera and the
// lights are loaded from the arguments, and the lines before the first face
// get the ground's normal explicitly, so one call gives the steady picture.
void RenderScene(const TViewInput& in, const TModelArrays* arrays, const TLights& lights = {});

// The frame RenderScene draws with `drawModel` in place of the arrays:
// called with the lights and matrices set and lighting on, it sets its own
// materials. For a reference picture drawn another way.
void RenderSceneWith(const TViewInput& in, const std::function<void()>& drawModel,
                     const TLights& lights = {});

}  // namespace vilk
