/*
 * Turns a loaded data set into text by appending to one string in a fixed order: scale, encoding,
 * entity counts, then named layer groups and layers. The data set is only read. The count and name
 * lookups are keyed by the same kind code, so a new kind has to be added to both and to the loop
 * bound in SummarizeDataSet.
 */
#include "exchange/Summary.h"

#include <charconv>
#include <cmath>

namespace vilk {

namespace {

void AppendNumber(std::string& out, double x) {
  char buf[32];
  // The shortest form of a double takes at most 24 characters, so 32 always suffice; to_chars
  // writes no terminator, hence the append up to r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  out.append(buf, r.ptr);
}

void AppendScale(std::string& out, double s) {
  // Keeps zero away from the division below; NaN needs the isfinite test, as it would pass s <= 0.
  if (!std::isfinite(s) || s <= 0) {
    AppendNumber(out, s);
  } else if (s >= 1) {
    out += "1/";
    AppendNumber(out, s);
  } else {
    // For example, 0.5 gives "2/1".
    AppendNumber(out, 1 / s);
    out += "/1";
  }
}

char HexDigit(size_t v) { return "0123456789ABCDEF"[v & 15]; }

}  // namespace

int32_t EntListCount(const TJGdata& jg, int32_t yn) {
  switch (yn) {
    case kEntLine: return jg.EntLineN;
    case kEntCirc: return jg.EntCircN;
    case kEntArc: return jg.EntArcN;
    case kEntText: return jg.EntTextN;
    case kEntPnt: return jg.EntPntN;
    case kEntMark: return jg.EntMarkN;
    case kEntDim: return jg.EntDimN;
    case kEntBlk: return jg.EntBlkN;
    case kEntSld2: return jg.EntSld2N;
    case kEntSld3: return jg.EntSld3N;
    case kEntSld4: return jg.EntSld4N;
    case kEntSldC: return jg.EntSldCN;
    case kEntSldE: return jg.EntSldEN;
    case kEntSldO: return jg.EntSldON;
    case kEntSldG: return jg.EntSldGN;
    default: return 0;
  }
}

const char* EntListName(int32_t yn) {
  // Entry 0 is a placeholder so that yn indexes directly.
  static constexpr const char* kNames[16] = {
      "",        "EntLine", "EntCirc", "EntArc",  "EntText", "EntPnt",  "EntMark", "EntDim",
      "EntBlk",  "EntSld2", "EntSld3", "EntSld4", "EntSldC", "EntSldE", "EntSldO", "EntSldG"};
  return yn >= 1 && yn <= 15 ? kNames[yn] : "";
}

std::string SummarizeDataSet(const TJGdata& jg) {
  std::string out;
  out += "scale ";
  AppendScale(out, jg.DrawingScale());
  // The leading line break ends the scale line.
  out += jg.MojiCode ? "\nencoding UTF-8\n" : "\nencoding CP932\n";
  out += "entities " + std::to_string(jg.EntN) + "\n";
  for (int32_t yn = 1; yn <= 15; ++yn) {
    const int32_t n = EntListCount(jg, yn);
    if (n == 0) continue;
    out += "  ";
    out += EntListName(yn);
    out += " " + std::to_string(n) + "\n";
  }
  for (size_t g = 0; g < jg.LGrpName.size(); ++g) {
    if (jg.LGrpName[g].empty()) continue;
    out += "layer group ";
    out += HexDigit(g);
    out += " \"" + ToUtf8(jg.LGrpName[g]) + "\"\n";
  }
  for (size_t k = 0; k < jg.LayName.size(); ++k) {
    if (jg.LayName[k].empty()) continue;
    out += "layer ";
    // Undoes the reader's group * 16 + layer: key 35 gives "2/3".
    out += HexDigit(k / 16);
    out += '/';
    out += HexDigit(k % 16);
    out += " (key " + std::to_string(k) + ") \"" + ToUtf8(jg.LayName[k]) + "\"\n";
  }
  return out;
}

}  // namespace vilk
