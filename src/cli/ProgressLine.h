#pragma once
// One updating progress line for a person watching a terminal: nothing in
// the first half second (short work stays silent), then the latest text at
// most ten times a second (every time when the delay is 0), each drawn over
// the last, and erased before
// anything else is printed. Disabled, it prints nothing at all.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace vilk::cli {

class ProgressLine {
 public:
  // Seconds from any fixed start.
  using Clock = std::function<double()>;
  static double SteadySeconds();

  // `delay`: seconds from construction before the first line shows.
  ProgressLine(std::FILE* out, bool enabled, Clock clock = SteadySeconds, double delay = 0.5);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // The state of the work in a few words, e.g. "converting: layer 2 of 9, 40%".
  void Show(std::string_view text);
  // Erases the line if one is shown; call before printing anything else.
  void Clear();

 private:
  std::FILE* out_;
  bool enabled_;
  Clock clock_;
  double interval_, start_ = 0, next_ = 0;
  size_t shown_ = 0;  // length of the line on the terminal, 0 for none
};

// `what` followed by the percentage of done in total, rounded down
// ("writing: " and 1 of 3 give "writing: 33%"; a total of 0 gives 100%).
std::string PercentText(std::string_view what, long long done, long long total);

}  // namespace vilk::cli
