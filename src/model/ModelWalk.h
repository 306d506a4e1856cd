#pragma once
// The one walk over the model in draw order, for everything that reads the
// whole model (the view, its vertex arrays, the exporters), so that the
// rule for entries that name nothing lives in one place.
//
// A visitor is called as visit(position, item): position is the entry's
// index in `en`, item a const T3DLine&, T3DFace3& or T3DFace4& by the
// entry's kind. An overload set or a generic lambda serves.
//
// Only what a store holds is read: each count is taken as 0 when negative
// and cut to its array's length, and an entry of unknown kind or whose
// index lies outside its list is skipped without a call. A store filled
// through its Add functions has no such entries; hand-made ones may.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/T3DEntData.h"

namespace vilk {

// The entries and items of a store that can be read.
struct HeldCounts {
  size_t entries = 0, lines = 0, triangles = 0, quadrilaterals = 0;
};

inline HeldCounts CountHeld(const T3DEntData& model) {
  const auto held = [](int32_t count, size_t size) {
    return std::min(static_cast<size_t>(std::max(count, int32_t{0})), size);
  };
  return {held(model.enN, model.en.size()), held(model.lnN, model.ln.size()),
          held(model.f3N, model.f3.size()), held(model.f4N, model.f4.size())};
}

// Visits the item of entry en[position] (position below held.entries);
// false, without a call, when the entry names no held item.
template <class Visitor>
bool VisitEntry(const T3DEntData& model, const HeldCounts& held, size_t position,
                Visitor&& visit) {
  const T3DEnt e = model.en[position];
  if (e.en < 0) return false;
  const auto k = static_cast<size_t>(e.en);
  switch (e.et) {
    case ItemKind::Line:
      if (k >= held.lines) return false;
      visit(position, model.ln[k]);
      return true;
    case ItemKind::Triangle:
      if (k >= held.triangles) return false;
      visit(position, model.f3[k]);
      return true;
    case ItemKind::Quadrilateral:
      if (k >= held.quadrilaterals) return false;
      visit(position, model.f4[k]);
      return true;
  }
  return false;
}

// A visitor made of one lambda per item type:
// Overload{[](size_t, const T3DLine&) {...}, [](size_t, const T3DFace3&) {...}, ...}.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// Every held item in draw order.
template <class Visitor>
void ForEachItem(const T3DEntData& model, Visitor&& visit) {
  const HeldCounts held = CountHeld(model);
  for (size_t i = 0; i < held.entries; ++i) VisitEntry(model, held, i, visit);
}

// The held items at the given draw-order positions, in the order given;
// positions outside the draw order are skipped like entries that name
// nothing.
template <class Visitor>
void ForEachItemAt(const T3DEntData& model, std::span<const int32_t> positions, Visitor&& visit) {
  const HeldCounts held = CountHeld(model);
  for (const int32_t p : positions) {
    if (p >= 0 && static_cast<size_t>(p) < held.entries) {
      VisitEntry(model, held, static_cast<size_t>(p), visit);
    }
  }
}

}  // namespace vilk
