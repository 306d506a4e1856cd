#pragma once
// The conversion driver: turns the exchange data set into the 3D model,
// layer key by layer key, and computes the plan extent. GUI-free: the window
// owns one and calls Make3DData with the drawing scale and the options.
#include <cstdint>
#include <functional>

#include "convert/CodeList.h"
#include "convert/CodeTextIndex.h"
#include "convert/ConvertOptions.h"
#include "convert/Converters.h"
#include "exchange/JwwGaibu.h"
#include "model/T3DEntData.h"

namespace vilk {

// The converters the driver dispatches to, one per entity family. The
// driver's own set holds the real ones; tests replace entries to watch
// which converter gets which arguments.
struct ConverterSet {
  decltype(&Make3DLine) Line = &Make3DLine;
  decltype(&Make3DMember) Member = &Make3DMember;
  decltype(&Make3DCircle) Circle = &Make3DCircle;
  decltype(&Make3DArc) Arc = &Make3DArc;
  decltype(&Make3DSphere) Sphere = &Make3DSphere;
  decltype(&Make3DUprightArc) UprightArc = &Make3DUprightArc;
  decltype(&Make3DSolid3) Solid3 = &Make3DSolid3;
  decltype(&Make3DSolid4) Solid4 = &Make3DSolid4;
  decltype(&Make3DSolidC) SolidC = &Make3DSolidC;
  decltype(&Make3DSolidE) SolidE = &Make3DSolidE;
  decltype(&Make3DSolidOG) SolidOG = &Make3DSolidOG;
};

// The largest exchange file worth reading for a model of at most
// `itemBudget` items: 256 bytes per item and 16 MiB besides. Drawings hold
// far fewer (a wall with a height text at each end is about 60 bytes for
// its four items; notes and dimensions add little), so a larger file is a
// mistake, and reading it would only run out of memory.
constexpr uint64_t ExchangeFileByteLimit(int32_t itemBudget) {
  return static_cast<uint64_t>(itemBudget > 0 ? itemBudget : 0) * 256 + (uint64_t{16} << 20);
}

// How far a conversion is: layer keys with entities and their entities.
struct TConvertProgress {
  int32_t layersDone = 0, layers = 0;
  int64_t entitiesDone = 0, entities = 0;
};

class TConverter {
 public:
  TConverter(TJGdata& jg, T3DEntData& model) : JG(jg), Model3D(model) {}

  // Empties the model and rebuilds it. scl is the drawing scale denominator;
  // options.metres true when code numbers are metres (RadioButton1), else
  // mm; every converter sees options through its LayerSetup. A
  // scale below 1e-10 (or not a number) leaves the model empty and the
  // extent unchanged. When the model goes over its item budget
  // (Model3D.overBudget) or memory runs out anywhere in the conversion
  // (Model3D.outOfMemory) the conversion stops after that entity: the model
  // holds what was built so far and is never saved.
  void Make3DData(double scl, const ConvertOptions& options);
  // Sets the extent from every convertible entity of all layers; keeps the
  // old extent when no point enters it.
  void CalcBounds();
  // Widens the extent by (x, y); a point with a non-finite coordinate is
  // ignored so that one bad entity cannot spoil the view of the rest.
  void AddBoundsPoint(bool& first, double x, double y);

  // The latest code text (number 8 or 9) of layer k whose start lies within
  // 1e-4 of (x, y); empty when none. A number-8 text is normalised and
  // stored back into the data set (NormalizeCodeText), so repeated calls
  // see and return the same text.
  Text FindCodeText(int32_t k, double x, double y);

  ConverterSet converters;

  // Optional observer of the code-text lookups, for diagnostics such as the
  // command line's report of code texts no point used: FindCodeText calls it
  // once per lookup with the layer key, the point and the index in
  // JG.EntText of the text it returns (-1 when none). Empty by default.
  std::function<void(int32_t k, double x, double y, int32_t text)> OnCodeTextLookup;
  // Optional observer of each entity converted: its layer key and the items
  // it added to the model (the code-text lookups for it come before).
  std::function<void(int32_t k, int64_t items)> OnEntityConverted;
  // Optional progress report of Make3DData: once before the first layer key
  // (all counts done 0), after every 256 entities and after each layer key
  // that has entities; the last call has layersDone = layers and
  // entitiesDone = entities. Not called once the budget has stopped the
  // conversion. How progress is shown is the caller's business.
  std::function<void(const TConvertProgress&)> OnProgress;

  // Plan extent; 0 before the first call, kept when nothing enters it.
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  double xcen = 0, ycen = 0, vmax = 0;

 private:
  // The layer walk of Make3DData, after the model is emptied.
  void Convert(double scl, const ConvertOptions& options);

  TJGdata& JG;
  T3DEntData& Model3D;
  // Valid during Make3DData only; outside it FindCodeText scans.
  CodeTextIndex index_;
  bool index_active_ = false;
};

// The normal form of a number-8 code text: a lone positive height h becomes
// "h,0"; a zero, negative or non-numeric text loses any label before its
// first "-" (past the first character) and, lacking a ",", X becomes "X,X".
// The result always holds a "," (except for exactly 1e-10), so normalising
// again changes nothing.
Text NormalizeCodeText(TextView st);

}  // namespace vilk
