/*
 * Charges converted items to layers and code texts through two converter hooks. Lookups made for
 * an entity gather in found_, and the conversion callback that follows adds its item count to its
 * layer and each distinct text, then empties found_. The queries rank these running totals.
 */
#include "convert/ItemTally.h"

#include <algorithm>
#include <utility>

namespace vilk {

namespace {

std::vector<TItemTally::Entry> Top(std::vector<TItemTally::Entry> all, size_t n) {
  std::erase_if(all, [](const TItemTally::Entry& e) { return e.items <= 0; });
  std::sort(all.begin(), all.end(), [](const TItemTally::Entry& a, const TItemTally::Entry& b) {
    if (a.items != b.items) return a.items > b.items;
    // No two entries share both layer and text, so the order is fixed although std::sort is
    // unstable.
    return a.layer != b.layer ? a.layer < b.layer : a.text < b.text;
  });
  if (all.size() > n) all.resize(n);
  return all;
}

}  // namespace

void TItemTally::Watch(TConverter& conv, const TJGdata& jg) {
  auto before = std::move(conv.OnCodeTextLookup);
  conv.OnCodeTextLookup = [this, &jg, before = std::move(before)](int32_t k, double x, double y,
                                                                 int32_t text) {
    if (before) before(k, x, y, text);
    if (text >= 0 && static_cast<size_t>(text) < jg.EntText.size()) {
      found_.emplace_back(k, jg.EntText[static_cast<size_t>(text)].st);
    }
  };
  conv.OnEntityConverted = [this](int32_t k, int64_t items) {
    if (k >= 0 && k < 256) layers_[static_cast<size_t>(k)] += items;
    // A text found at both ends of a line counts once.
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    if (items > 0) {
      // A 4-item entity with two different texts adds 4 to each, so text totals can exceed the
      // layer's.
      for (const auto& t : found_) texts_[t] += items;
    }
    // Emptied even after zero items, or the next entity would be charged for these texts.
    found_.clear();
  };
}

void TItemTally::Clear() {
  layers_.fill(0);
  texts_.clear();
  // Lookups remain here if a converter throws before its entity is reported.
  found_.clear();
}

std::vector<TItemTally::Entry> TItemTally::TopLayers(size_t n) const {
  std::vector<Entry> all;
  for (int32_t k = 0; k < 256; ++k) all.push_back({k, layers_[static_cast<size_t>(k)], {}});
  return Top(std::move(all), n);
}

std::vector<TItemTally::Entry> TItemTally::TopCodeTexts(size_t n) const {
  std::vector<Entry> all;
  for (const auto& [text, items] : texts_) all.push_back({text.first, items, text.second});
  return Top(std::move(all), n);
}

}  // namespace vilk
