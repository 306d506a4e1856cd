#pragma once
// The writers of a drawing's 2D segments, one per format, all of one
// signature: the drawing (drawing/Drawing.h) to a sink, a piece at a time.
// Layers are named by the drawing's layer names; an empty drawing is a
// valid, empty document.
#include "drawing/Drawing.h"
#include "export/ByteSink.h"

namespace vilk {

using DrawingWriter = WriteStatus (*)(const Drawing& drawing, const ByteSink& sink);

// SVG 1.1: user unit 1 mm at full size (y down, no transform), width and
// height in millimetres of paper at the drawing's scale, one Inkscape
// layer (<g>) per layer, one <path> per colour of a layer.
WriteStatus WriteSvgDrawing(const Drawing& drawing, const ByteSink& sink);

// PDF 1.4, one page: the smallest A-series sheet (A4 to A0, either way
// round) that holds the drawing at its scale with a margin, else A0 at the
// scale that fits; the title, the view and the scale in the lower right
// corner.
WriteStatus WritePdfDrawing(const Drawing& drawing, const ByteSink& sink);

// ASCII DXF (AutoCAD 2007, UTF-8): LINE entities in millimetres at full
// size, y up, a layer per drawing layer, true colours.
WriteStatus WriteDxfDrawing(const Drawing& drawing, const ByteSink& sink);

// An exchange file for the host, through ExchangeWriter: the lines in plan
// units beside the plan (DrawingPlacement), on their layer group and layer,
// in the colour number whose table colour is exactly theirs, else as an
// own colour; UTF-8 when the drawing read was.
WriteStatus WriteExchangeDrawing(const Drawing& drawing, const ByteSink& sink);

// Where the exchange file puts a drawing: plan units are the drawing's
// millimetres divided by its scale, plus this offset. South below the
// plan, north above, east, isometric and perspective to its right, west
// to its left, each a tenth of the plan's larger side away; the plan view
// on the plan itself.
T2DPoint DrawingPlacement(const Drawing& drawing);

}  // namespace vilk
