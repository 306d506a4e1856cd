#pragma once
// Every entity converter, with the arguments in the order the conversion
// driver passes them. Each appends to the model store only; none reads the
// data set. colour is the entity's colour; layer the unit factor, base level
// and elevation set-up of its layer and the conversion's switches
// (layer.options); one code list per defining point, in the order of the
// points.
//
// Each family lives in its own file: Line.cpp, Member.cpp, Circle.cpp,
// Upright.cpp, Solid34.cpp, SolidRound.cpp.
#include <cstdint>

#include "convert/CodeList.h"
#include "convert/Colour.h"
#include "convert/LayerSetup.h"
#include "model/ArcPoints.h"  // kMaxCurveSegments, arc segment counts and points
#include "model/T3DEntData.h"

namespace vilk {

// ---- lines and two-point solids (wall outlines) ----
void Make3DLine(T3DEntData& model, Colour colour, double x1, double y1, double x2, double y2,
                const LayerSetup& layer, const CodeList& codes1, const CodeList& codes2);

// Places a point (px, py) of an elevation drawing in 3D, without the base
// level. mode 0 plain, 1 letter "h", 2 letter "v"; d the depth offset in
// plan units.
T3DPoint MapElevationPoint(int32_t mode, double px, double py, double d, const TElevation& ctx);

// ---- members: beams, posts, pipes (plan mode only: layer.ctx is not used) ----
// A trailing letter d/D (rectangle), t/T (polygon in an ellipse) or any other
// (axis point) is dropped before the numbers are read; a t/T end without
// width is the axis point too. Lines run from end 1 to end 2.
void Make3DMember(T3DEntData& model, Colour colour, double x1, double y1, double x2, double y2,
                  const LayerSetup& layer, const CodeList& codes1, const CodeList& codes2);

// ---- circles and arcs (sa, ea, ka in degrees) ----
void Make3DCircle(T3DEntData& model, Colour colour, double cx, double cy, double cr,
                  const LayerSetup& layer, const CodeList& codes);
void Make3DArc(T3DEntData& model, Colour colour, double cx, double cy, double cr, double he,
               double sa, double ea, double ka, const LayerSetup& layer, const CodeList& codes);

// ---- globes and upright arcs (degrees; plan mode only: layer.ctx is not used) ----
// The driver passes a globe's code list without its trailing "g".
void Make3DSphere(T3DEntData& model, Colour colour, double cx, double cy, double cr, double he,
                  double ka, const LayerSetup& layer, const CodeList& codes);
void Make3DUprightArc(T3DEntData& model, Colour colour, double cx, double cy, double cr,
                      double he, double sa, double ea, double ka, const LayerSetup& layer,
                      const CodeList& codes);

// ---- triangle and quadrilateral solids ----
void Make3DSolid3(T3DEntData& model, Colour colour, double x1, double y1, double x2, double y2,
                  double x3, double y3, const LayerSetup& layer, const CodeList& codes1,
                  const CodeList& codes2, const CodeList& codes3);
void Make3DSolid4(T3DEntData& model, Colour colour, double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4, const LayerSetup& layer,
                  const CodeList& codes1, const CodeList& codes2, const CodeList& codes3,
                  const CodeList& codes4);

// ---- circular and ring solids (sa, da, ka in radians) ----
void Make3DSolidC(T3DEntData& model, Colour colour, double cx, double cy, double cr, double he,
                  double sa, double da, double ka, double fl, const LayerSetup& layer,
                  const CodeList& codes);
void Make3DSolidE(T3DEntData& model, Colour colour, double cx, double cy, double cr, double he,
                  double sa, double da, double ka, double fl, const LayerSetup& layer,
                  const CodeList& codes);
// st 0 for kind 14 (EntSldO), 1 for kind 15 (EntSldG). With st 1 and ri 0 the
// inner flatness is he (every inner point is the centre). In elevation mode a
// ring without sweep is a full ring.
void Make3DSolidOG(T3DEntData& model, int32_t st, Colour colour, double cx, double cy, double cr,
                   double he, double sa, double da, double ka, double ri, const LayerSetup& layer,
                   const CodeList& codes);

}  // namespace vilk
