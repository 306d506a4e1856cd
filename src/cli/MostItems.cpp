/*
 * Turns the tally's leading layers and code texts into at most two lines of text, both naming
 * layers through one helper so that they agree.
 */
#include "cli/MostItems.h"

#include <span>

#include "export/LayerGroups.h"
#include "util/MyFunc.h"

namespace vilk::cli {

std::string MostItemsReport(const TItemTally& tally, const TJGdata& jg) {
  const LayerNames names{jg.LGrpName, jg.LayName};
  // LayerDisplayNames works on a list of one-byte keys, so a list of one is passed. The key must
  // lie within 0 to 255: the cast would turn 256 into 0.
  auto layerName = [&](int32_t key) {
    const uint8_t k = static_cast<uint8_t>(key);
    return LayerDisplayNames(names, std::span(&k, 1)).front().Joined();
  };
  std::string out;
  std::string layers;
  for (const TItemTally::Entry& e : tally.TopLayers(3)) {
    if (!layers.empty()) layers += ", ";
    layers += layerName(e.layer) + " (" + GroupedDigits(e.items) + ")";
  }
  if (!layers.empty()) out += "most items by layer: " + layers + "\n";
  std::string texts;
  for (const TItemTally::Entry& e : tally.TopCodeTexts(3)) {
    if (!texts.empty()) texts += ", ";
    texts += "\"" + ToUtf8(e.text) + "\" on " + layerName(e.layer) + " (" + GroupedDigits(e.items) + ")";
  }
  if (!texts.empty()) out += "most items by code text: " + texts + "\n";
  return out;
}

}  // namespace vilk::cli
