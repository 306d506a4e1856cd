/*
 * Records the code text lookups of a conversion and afterwards lists the texts that none of them
 * returned. Watch hooks into the converter and gathers looked-up points and used text indices;
 * Report puts the points into a grid of small cells and searches it around each unused text. Call
 * Watch before the conversion, and give Report the same drawing data, since texts are matched by
 * their index alone.
 */
#include "cli/CodeTextReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "util/MyFunc.h"

namespace vilk::cli {

namespace {

constexpr double kNearMiss = 0.01;

std::string Number(double v, int precision = 0) {
  char buf[64];
  // Precision 0 selects the shortest form that reads back as the same double, so 0.1 prints as
  // "0.1".
  const auto r = precision > 0
                     ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision)
                     : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string Hex(int32_t v) {
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
  std::string s(buf, r.ptr);
  // to_chars writes lower-case digits, so group 10 arrives as "a" and leaves as "A".
  for (char& c : s)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The looked-up points by (layer key, cell of kNearMiss): a text's
// neighbours lie in the 3 x 3 cells around its own.
class PointGrid {
 public:
  struct Hit {
    bool found = false;
    double x = 0, y = 0, distance = 0;
  };

  void Add(int64_t k, double x, double y) {
    // NaN must not reach Cell, where its cast to an integer would be undefined.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    cells_[Key{k, Cell(x), Cell(y)}].push_back({x, y});
  }

  Hit Nearest(int64_t k, double x, double y) const {
    Hit best;
    if (!std::isfinite(x) || !std::isfinite(y)) return best;
    const int64_t cx = Cell(x), cy = Cell(y);
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = cells_.find(Key{k, cx + dx, cy + dy});
        if (it == cells_.end()) continue;
        for (const auto& p : it->second) {
          const double d = std::hypot(p.first - x, p.second - y);
          // The found flag is needed because distance starts at 0, which no candidate could beat.
          // On a tie the point met first stays.
          if (d <= kNearMiss && (!best.found || d < best.distance)) best = {true, p.first, p.second, d};
        }
      }
    }
    return best;
  }

 private:
  struct Key {
    int64_t k, cx, cy;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      const auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ULL; };
      return static_cast<size_t>(mix(mix(mix(0xCBF29CE484222325ULL, static_cast<uint64_t>(key.k)),
                                         static_cast<uint64_t>(key.cx)),
                                     static_cast<uint64_t>(key.cy)));
    }
  };
  // Rounds down, so 0.019 falls in cell 1 and 0.021 in cell 2, and a search from either reaches
  // the other. The clamp keeps the cast and the neighbour steps of 1 within int64_t.
  static int64_t Cell(double v) {
    // Far-out coordinates share the edge cells; exactness there is moot.
    return static_cast<int64_t>(std::clamp(std::floor(v / kNearMiss), -1e15, 1e15));
  }
  std::unordered_map<Key, std::vector<std::pair<double, double>>, KeyHash> cells_;
};

}  // namespace

void CodeTextUsage::Watch(TConverter& conv) {
  // The handler holds this object's address, so the object must stay in place for as long as conv
  // may call it.
  conv.OnCodeTextLookup = [this](int32_t k, double x, double y, int32_t text) {
    points_.push_back({k, x, y});
    // The point is already stored by now, so a lookup without a text still counts as a near-miss
    // candidate.
    if (text < 0) return;
    if (static_cast<size_t>(text) >= used_.size()) used_.resize(static_cast<size_t>(text) + 1);
    used_[static_cast<size_t>(text)] = true;
  };
}

std::string CodeTextUsage::Report(const TJGdata& jg) const {
  PointGrid grid;
  for (const Point& p : points_) grid.Add(p.k, p.x, p.y);
  std::string out;
  int64_t unused = 0;
  // Bounds the loop by both the stated count and the real size; a negative count gives no rows.
  const size_t n = std::min(static_cast<size_t>(std::max(jg.EntTextN, 0)), jg.EntText.size());
  for (size_t i = 0; i < n; ++i) {
    const TJwwEntText& t = jg.EntText[i];
    if (t.no != 8 && t.no != 9) continue;
    // used_ reaches only as far as the highest index returned, so a text beyond its end is unused.
    if (i < used_.size() && used_[i]) continue;
    ++unused;
    out += "layer group " + Hex(t.att.LGrp) + ", layer " + Hex(t.att.Lay) + ": (" + Number(t.x1) +
           ", " + Number(t.y1) + ") \"" + ToUtf8(t.st) + "\"";
    const auto hit = grid.Nearest(LayerKeyOf(t.att), t.x1, t.y1);
    if (hit.found) {
      out += "; near miss: point (" + Number(hit.x) + ", " + Number(hit.y) + "), distance " +
             Number(hit.distance, 6);
      // Within the tolerance the text lost to a later one at the same point.
      if (SamePointTol(4, hit.x, hit.y, t.x1, t.y1)) out += " (a later text there is used)";
    }
    out += '\n';
  }
  out += "unused code texts: " + std::to_string(unused) + "\n";
  return out;
}

}  // namespace vilk::cli
