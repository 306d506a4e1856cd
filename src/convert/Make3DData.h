#pragma once
// The conversion driver: turns the exchange data set into the 3D model,
// layer key by layer key, and computes the plan extent. GUI-free: the window
// owns one and calls Make3DData with the drawing scale and the unit choice.
#include <cstdint>

#include "convert/CodeList.h"
#include "exchange/JwwGaibu.h"
#include "model/T3DEntData.h"

namespace vilk {

class TConverter {
 public:
  TConverter(TJGdata& jg, T3DEntData& model) : JG(jg), Model3D(model) {}

  // Empties the model and rebuilds it. scl is the drawing scale denominator;
  // metres true when code numbers are metres (RadioButton1), else mm.
  void Make3DData(double scl, bool metres);
  void CalcBounds();
  void AddBoundsPoint(bool& first, double x, double y);

  // The code text at (x, y) on layer k, normalised in place (number 8).
  Text FindCodeText(int32_t k, double x, double y);

  // Plan extent; 0 before the first call, kept when nothing enters it.
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  double xcen = 0, ycen = 0, vmax = 0;

 private:
  TJGdata& JG;
  T3DEntData& Model3D;
};

// Splits a code text into items; returns the count (the list is untouched
// for a blank text).
int32_t SplitCodeText(TextView text, CodeList& list);

}  // namespace vilk
