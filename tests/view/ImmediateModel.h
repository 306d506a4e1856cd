#pragma once
// The model drawn item by item in immediate mode: the reference picture the
// vertex arrays must equal. Each item sets its material; a face is one
// polygon with the normal of its first three corners; a line takes the
// normal of the last face drawn before it. Items of a layer in `hidden` are
// skipped outright, so their faces light no later line: the arrays keep the
// whole model's normals instead, and the two pictures agree on lines only
// where no hidden face comes before them.
#include "model/T3DEntData.h"
#include "view/ModelArrays.h"
#include "camera/Scene.h"

namespace vilk::test {

// Draws `model` for `map`; call inside RenderSceneWith.
void DrawModelImmediate(const T3DEntData& model, const TSceneMap& map, const TLayerSet& hidden = {});

}  // namespace vilk::test
