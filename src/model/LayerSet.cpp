/*
 * Finds which layers a model uses and copies the items outside a set of hidden layers. Both
 * functions walk the draw order and look up each key by draw position; the copy goes through the
 * store's Add functions, which record the key from curLay.
 */
#include "model/LayerSet.h"

#include "model/ModelWalk.h"

namespace vilk {

namespace {

uint8_t KeyAt(const T3DEntData& m, size_t position) {
  return position < m.enLay.size() ? m.enLay[position] : 0;
}

}  // namespace

TLayerSet LayersHeld(const T3DEntData& model) {
  TLayerSet held;
  ForEachItem(model, [&](size_t i, const auto&) { held.set(KeyAt(model, i)); });
  return held;
}

void CopyShownLayers(const T3DEntData& from, const TLayerSet& hidden, T3DEntData& to) {
  // This empties the target before the source is read, so the two must be different stores.
  to.DataInit();
  to.enLimit = from.enLimit;
  // Besides testing the layer, this sets the key the next Add call records, so it must run before
  // each one.
  const auto shown = [&](size_t i) {
    to.curLay = KeyAt(from, i);
    return !hidden.test(to.curLay);
  };
  ForEachItem(from, Overload{[&](size_t i, const T3DLine& l) {
                               if (shown(i)) to.AddLine(l.r, l.g, l.b, l.p1, l.p2);
                             },
                             [&](size_t i, const T3DFace3& f) {
                               if (!shown(i)) return;
                               if (from.IsSurface(static_cast<int32_t>(i))) {
                                 to.AddSurface3(f.r, f.g, f.b, f.p1, f.p2, f.p3);
                               } else {
                                 to.AddFace3(f.r, f.g, f.b, f.p1, f.p2, f.p3);
                               }
                             },
                             [&](size_t i, const T3DFace4& f) {
                               if (!shown(i)) return;
                               if (from.IsSurface(static_cast<int32_t>(i))) {
                                 to.AddSurface4(f.r, f.g, f.b, f.p1, f.p2, f.p3, f.p4);
                               } else {
                                 to.AddFace4(f.r, f.g, f.b, f.p1, f.p2, f.p3, f.p4);
                               }
                             }});
  to.curLay = 0;
  // DataInit cleared both flags, so one already raised here comes from the copying itself and is
  // kept.
  to.overBudget = to.overBudget || from.overBudget;
  to.outOfMemory = to.outOfMemory || from.outOfMemory;
}

}  // namespace vilk
