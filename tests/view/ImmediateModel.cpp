/*
 * Draws a model with glBegin and glEnd, one primitive per line or face, into the current GL
 * context. DrawModelImmediate walks the items, leaves out those on hidden layers and passes the
 * corners on to DrawItem. That sets the colour, maps the corners to scene space and sends them,
 * with one normal per face.
 */
#include "ImmediateModel.h"

#include <GL/gl.h>

#include <array>

#include "model/ModelWalk.h"

namespace vilk::test {

namespace {

void SetColor(int32_t r, int32_t g, int32_t b) {
  const GLfloat c[] = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                       static_cast<float>(b) / 255.0f, 0.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
}

template <size_t N>
void DrawItem(const TSceneMap& map, int32_t r, int32_t g, int32_t b,
              const std::array<T3DPoint, N>& corners) {
  SetColor(r, g, b);
  std::array<TSceneVec, N> v;
  for (size_t i = 0; i < N; ++i) {
    // Corners are mapped before glBegin, so an item with one that fails is left out whole.
    if (!map.ToScene(v[i], corners[i])) return;
  }
  if constexpr (N == 2) {
    glBegin(GL_LINES);
  } else {
    // The first three corners set the normal for the whole face, even when a fourth lies off their
    // plane.
    const TSceneVec n = FaceNormalSingle(v[0], v[1], v[2]);
    glNormal3f(n[0], n[1], n[2]);
    glBegin(GL_POLYGON);
  }
  for (const auto& p : v) glVertex3f(p[0], p[1], p[2]);
  glEnd();
}

}  // namespace

void DrawModelImmediate(const T3DEntData& model, const TSceneMap& map, const TLayerSet& hidden) {
  // Items beyond the end of enLay have no layer entry and are shown.
  const auto shown = [&](size_t i) { return i >= model.enLay.size() || !hidden.test(model.enLay[i]); };
  ForEachItem(model, Overload{[&](size_t i, const T3DLine& l) {
                                if (shown(i)) DrawItem<2>(map, l.r, l.g, l.b, {l.p1, l.p2});
                              },
                              [&](size_t i, const T3DFace3& f) {
                                if (shown(i)) DrawItem<3>(map, f.r, f.g, f.b, {f.p1, f.p2, f.p3});
                              },
                              [&](size_t i, const T3DFace4& f) {
                                if (shown(i)) {
                                  DrawItem<4>(map, f.r, f.g, f.b, {f.p1, f.p2, f.p3, f.p4});
                                }
                              }});
}

}  // namespace vilk::test
