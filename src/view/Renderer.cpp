#include "view/Renderer.h"

#include "view/FrameParts.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>


namespace vilk {

namespace {

// Polygon offsets (factor and units alike): added surfaces sit behind the
// lines, and the ground behind both, so no two of them tie at height 0.
constexpr GLfloat kFaceOffset = 1.0f;
constexpr GLfloat kGroundOffset = 1.0f;
constexpr GLfloat kGroundBehindFacesOffset = 2.0f;

void SetupLights() {
  const GLfloat ambient0[] = {0.1f, 0.1f, 0.1f, 1.0f};
  const GLfloat diffuse0[] = {0.7f, 0.7f, 0.7f, 1.0f};
  const GLfloat ambient1[] = {0.2f, 0.2f, 0.2f, 1.0f};
  const GLfloat diffuse1[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat specular[] = {0.0f, 0.0f, 0.0f, 1.0f};
  const GLfloat position[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat spotDirection[] = {0.0f, 0.0f, -1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient0);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse0);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glLightfv(GL_LIGHT1, GL_AMBIENT, ambient1);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse1);
  glLightfv(GL_LIGHT1, GL_SPECULAR, specular);
  glLightfv(GL_LIGHT1, GL_POSITION, position);
  glLightf(GL_LIGHT1, GL_SPOT_CUTOFF, 30.0f);
  glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, spotDirection);
}

void SetColor(int32_t r, int32_t g, int32_t b) {
  const GLfloat c[] = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                       static_cast<float>(b) / 255.0f, 0.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
}

// No normal: a line is lit with the normal of the last face drawn.
void DrawLine3D(const TSceneMap& map, const T3DPoint& p1, const T3DPoint& p2) {
  TSceneVec a, b;
  if (!map.ToScene(a, p1) || !map.ToScene(b, p2)) return;
  glBegin(GL_LINES);
  glVertex3f(a[0], a[1], a[2]);
  glVertex3f(b[0], b[1], b[2]);
  glEnd();
}

// A polygon (the ground square) with the normal of its first three corners.
template <size_t N>
void DrawFace(const TSceneMap& map, const std::array<T3DPoint, N>& corners) {
  std::array<TSceneVec, N> v;
  for (size_t i = 0; i < N; ++i) {
    if (!map.ToScene(v[i], corners[i])) return;
  }
  const TSceneVec n = FaceNormalSingle(v[0], v[1], v[2]);
  glNormal3f(n[0], n[1], n[2]);
  glBegin(GL_POLYGON);
  for (const auto& p : v) glVertex3f(p[0], p[1], p[2]);
  glEnd();
}

}  // namespace

// Colour material stands in for a material call per item (ambient and
// diffuse alike, alpha 0).
void DrawModelArrays(const TModelArrays& a, const TLayerSet& hidden, const TArraySource& from) {
  if (a.runs.empty()) return;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, from.stride, from.positions);
  glNormalPointer(GL_FLOAT, from.stride, from.normals);
  glColorPointer(4, GL_FLOAT, from.stride, from.colours);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  // Added surfaces lie under the lines that outline them: pushed a little
  // away from the eye, the faces lose every depth tie to their edges. Only
  // then, so that a drawing's own picture stays exactly as it was.
  if (a.addedSurfaces) {
    glPolygonOffset(kFaceOffset, kFaceOffset);
    glEnable(GL_POLYGON_OFFSET_FILL);
  }
  ForEachShownStretch(a, hidden, [&from](TModelArrays::RunKind kind, int32_t first, int32_t count) {
    const GLenum mode = kind == TModelArrays::RunKind::Lines ? GL_LINES : GL_TRIANGLES;
    if (from.indexed) {
      glDrawElements(mode, count, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(GLuint)));
    } else {
      glDrawArrays(mode, first, count);
    }
  });
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_COLOR_MATERIAL);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

namespace {

void DrawAxes(const TSceneMap& map) {
  const double len = 1.5 * map.vmax;
  const T3DPoint o{map.xcen, map.ycen, 0};
  SetColor(255, 0, 0);
  DrawLine3D(map, o, {o.x + len, o.y, o.z});
  SetColor(0, 255, 0);
  DrawLine3D(map, o, {o.x, o.y + len, o.z});
  SetColor(0, 0, 255);
  DrawLine3D(map, o, {o.x, o.y, o.z + len});
}

void DrawScene(const TViewInput& in, const std::function<void()>& drawModel, GLfloat groundOffset) {
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  const GLfloat specular[] = {0.0f, 0.8f, 0.0f, 0.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 60.0f);

  // Lines take the current normal, which a steady view leaves at the
  // ground's (drawn last): given here, no frame depends on the one before.
  const TSceneVec groundNormal = GroundNormal(in.map);
  glNormal3f(groundNormal[0], groundNormal[1], groundNormal[2]);
  DrawAxes(in.map);
  if (in.cutZ) {
    const std::array<double, 4> plane = SectionPlane(in.map, *in.cutZ);
    glClipPlane(GL_CLIP_PLANE0, plane.data());
    glEnable(GL_CLIP_PLANE0);
  }
  drawModel();
  glDisable(GL_CLIP_PLANE0);

  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  const GLfloat ground[] = {1.0f, 1.0f, 1.0f, 0.5f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, ground);
  // The ground lies in the plane of everything drawn at height 0: pushed a
  // little away from the eye, it loses every depth tie to the model instead
  // of showing through in stripes that move with the camera (and further
  // than added surfaces, which are pushed back themselves).
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(groundOffset, groundOffset);
  DrawFace<4>(in.map, GroundCorners(in.map));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  if (in.marks != nullptr) DrawViewMarks(in.map, *in.marks);
}

}  // namespace

void RenderFrame(const TViewInput& in, const TLights& lights, const std::function<void()>& drawModel,
                 bool addedSurfaces) {
  glShadeModel(GL_SMOOTH);
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!in.map.Usable()) {
    glFlush();
    return;
  }
  const int32_t width = std::max(in.width, 0);
  const int32_t height = in.height > 0 ? in.height : 1;
  const TViewCamera camera = in.Camera();
  const TMatrix4 modelView = camera.ModelViewMatrix();
  glEnable(GL_DEPTH_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(lights.modelView ? lights.modelView->data() : modelView.data());
  SetupLights();
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);

  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(camera.ProjectionMatrix({width, height}).data());
  glViewport(0, 0, width, height);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(modelView.data());

  DrawScene(in, drawModel, addedSurfaces ? kGroundBehindFacesOffset : kGroundOffset);
  glDisable(GL_DEPTH_TEST);
  glFlush();
}

void RenderScene(const TViewInput& in, const TModelArrays* arrays, const TLights& lights) {
  RenderFrame(
      in, lights,
      [&] {
        if (arrays != nullptr) {
          DrawModelArrays(*arrays, in.hidden,
                          {arrays->positions.data(), arrays->normals.data(), arrays->colours.data()});
        }
      },
      arrays != nullptr && arrays->addedSurfaces);
}

void RenderSceneWith(const TViewInput& in, const std::function<void()>& drawModel,
                     const TLights& lights) {
  RenderFrame(in, lights, drawModel, false);
}

}  // namespace vilk
