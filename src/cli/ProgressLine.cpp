#include "cli/ProgressLine.h"

#include <chrono>

namespace vilk::cli {

double ProgressLine::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressLine::ProgressLine(std::FILE* out, bool enabled, Clock clock, double delay)
    : out_(out),
      enabled_(enabled && out != nullptr),
      clock_(std::move(clock)),
      // A line due at once (a test) is drawn at every update.
      interval_(delay < 0.1 ? delay : 0.1) {
  start_ = enabled_ ? clock_() : 0;
  next_ = start_ + delay;
}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Show(std::string_view text) {
  if (!enabled_) return;
  const double now = clock_();
  if (now < next_) return;
  next_ = now + interval_;
  // Carriage return and spaces over the rest of a longer old line: plain
  // enough for every terminal and console.
  std::string line = "\r";
  line += text;
  if (text.size() < shown_) line.append(shown_ - text.size(), ' ');
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
  shown_ = text.size();
}

void ProgressLine::Clear() {
  if (!enabled_ || shown_ == 0) return;
  std::string line = "\r" + std::string(shown_, ' ') + "\r";
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
  shown_ = 0;
}

std::string PercentText(std::string_view what, long long done, long long total) {
  const long long percent = total > 0 ? done * 100 / total : 100;
  return std::string(what) + std::to_string(percent) + "%";
}

}  // namespace vilk::cli
