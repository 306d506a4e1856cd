#pragma once
// Which code texts a conversion used, and a report of those it did not: a
// text a hair away from its point is ignored without a word, and a wall
// then stays flat for no visible reason.
#include <cstdint>
#include <string>
#include <vector>

#include "convert/Make3DData.h"
#include "exchange/JwwGaibu.h"

namespace vilk::cli {

class CodeTextUsage {
 public:
  // Records every lookup `conv` makes from now on (conv must outlive the
  // recording; a later Make3DData adds to what was recorded).
  void Watch(TConverter& conv);

  // One line per code text (number 8 or 9) of jg that no lookup returned:
  //   layer group G, layer L: (x, y) "text"
  // followed, when a looked-up point of the same layer lies within 0.01
  // (plan distance), by the nearest one:
  //   ; near miss: point (x, y), distance d
  // then the count line "unused code texts: N". G and L are hex digits as
  // the CAD host shows them; numbers in their shortest exact form, the
  // distance to 6 significant digits. Lines end with "\n".
  std::string Report(const TJGdata& jg) const;

 private:
  struct Point {
    int64_t k;
    double x, y;
  };
  std::vector<bool> used_;
  std::vector<Point> points_;
};

}  // namespace vilk::cli
