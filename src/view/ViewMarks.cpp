/*
 * Computes the section's clip plane and draws the tools' marks in immediate mode, changing depth,
 * line and point state as it goes and setting sizes and depth function back to OpenGL's defaults.
 */
#include "view/ViewMarks.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

namespace vilk {

namespace {

void Vertex(const TSceneMap& map, const T3DPoint& p) {
  TSceneVec s;
  if (map.ToScene(s, p)) glVertex3f(s[0], s[1], s[2]);
}

}  // namespace

// Needs a non-zero vmax. With vmax 10 and z 2 the last term is -0.3: height 1 gives 0.4 - 0.3 and
// stays, height 3 gives 0.2 - 0.3 and is cut.
std::array<double, 4> SectionPlane(const TSceneMap& map, double z) {
  // Scene Y is z / vmax - 0.5; kept where -Y + (z / vmax - 0.5) >= 0.
  return {0, -1, 0, z / map.vmax - 0.5};
}

void DrawViewMarks(const TSceneMap& map, const TViewMarks& marks) {
  if (marks.cutSegments.empty() && marks.cutPoints.empty() && marks.measure.empty()) return;
  glDisable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  // Cut marks lie on the model's surfaces, so equal depth must pass.
  glDepthFunc(GL_LEQUAL);
  glColor3f(1, 0, 0);
  glLineWidth(2);
  glBegin(GL_LINES);
  for (const T3DPoint& p : marks.cutSegments) Vertex(map, p);
  glEnd();
  glPointSize(4);
  glBegin(GL_POINTS);
  for (const T3DPoint& p : marks.cutPoints) Vertex(map, p);
  glEnd();
  glDepthFunc(GL_LESS);

  // The measure stays in sight whatever stands in front of it.
  glDisable(GL_DEPTH_TEST);
  glColor3f(1, 1, 0);
  if (marks.measure.size() == 2) {
    glBegin(GL_LINES);
    Vertex(map, marks.measure[0]);
    Vertex(map, marks.measure[1]);
    glEnd();
  }
  glPointSize(7);
  glBegin(GL_POINTS);
  for (const T3DPoint& p : marks.measure) Vertex(map, p);
  glEnd();
  glPointSize(1);
  glLineWidth(1);
}

}  // namespace vilk
