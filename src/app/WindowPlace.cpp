/*
 * Works out, by arithmetic on rectangles alone, where windows open so that the user can reach
 * them. No state is kept: callers pass frames and screen areas and get a corner or a rectangle
 * back. The range helpers handle one axis at a time, and the placing functions combine the results
 * for both axes.
 */
#include "app/WindowPlace.h"

#include <algorithm>
#include <limits>

namespace vilk {

namespace {

// Overlap of two ranges [a0, a1) and [b0, b1), 0 when they do not meet.
int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

// Gap between two ranges, 0 when they meet.
int64_t Gap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  return std::max<int64_t>({0, b0 - a1, a0 - b1});
}

// Moves [pos, pos + size) into [lo, lo + room) by the least distance; a
// range larger than the room starts at lo.
int64_t Fit(int64_t pos, int64_t size, int64_t lo, int64_t room) {
  // Checked first because clamp needs its lower bound no greater than its upper. As an example, a
  // size of 400 at 1900 in a room of 1920 from 0 moves to 1520.
  if (size >= room) return lo;
  return std::clamp(pos, lo, lo + room - size);
}

}  // namespace

TPixelPoint PlaceOnScreen(const TPixelRect& frame, int32_t titleBarHeight,
                          std::span<const TPixelRect> screens) {
  // 64-bit sums: places come from the settings file and may lie anywhere.
  const int64_t x0 = frame.left, x1 = x0 + std::max(frame.width, 1);
  const int64_t y0 = frame.top, y1 = y0 + std::max(titleBarHeight, 1);
  const int64_t gripWidth = std::min<int64_t>(kTitleBarGrip, x1 - x0);
  const int64_t gripHeight = std::min<int64_t>(4, y1 - y0);
  const TPixelRect* nearest = nullptr;
  double nearestGap = std::numeric_limits<double>::infinity();
  for (const TPixelRect& s : screens) {
    if (s.width <= 0 || s.height <= 0) continue;
    const int64_t sx1 = int64_t{s.left} + s.width, sy1 = int64_t{s.top} + s.height;
    // The first screen that shows enough of the title bar settles it, even if an earlier one was
    // already noted as nearest.
    if (Overlap(x0, x1, s.left, sx1) >= gripWidth && Overlap(y0, y1, s.top, sy1) >= gripHeight) {
      return {frame.left, frame.top};
    }
    const int64_t gx = Gap(x0, x1, s.left, sx1), gy = Gap(y0, y1, s.top, sy1);
    // Squared straight-line distance, in double because the square of a very large gap would not
    // fit 64 bits.
    const double gap = static_cast<double>(gx) * static_cast<double>(gx) +
                       static_cast<double>(gy) * static_cast<double>(gy);
    if (gap < nearestGap) {
      nearestGap = gap;
      nearest = &s;
    }
  }
  if (nearest == nullptr) return {frame.left, frame.top};
  const TPixelRect& s = *nearest;
  return {static_cast<int32_t>(Fit(frame.left, frame.width, s.left, s.width)),
          static_cast<int32_t>(Fit(frame.top, frame.height, s.top, s.height))};
}

TPixelPoint PlaceBeside(const TPixelRect& owner, TPixelSize tool, const TPixelRect& workArea,
                        int32_t gap) {
  const int64_t areaRight = int64_t{workArea.left} + workArea.width;
  const int64_t areaBottom = int64_t{workArea.top} + workArea.height;
  // An owner at 100, 800 wide, with a gap of 8 puts the tool at 908. If the tool is 300 wide and
  // the area spans 0 to 1200, it would end at 1208; the left side gives -208, so it lands at 900.
  int64_t x = int64_t{owner.left} + owner.width + gap;
  if (x + tool.width > areaRight) x = int64_t{owner.left} - gap - tool.width;
  if (x < workArea.left) x = std::max<int64_t>(workArea.left, areaRight - tool.width);
  // The inner max keeps the clamp's bounds in order when the tool is taller than the area; its top
  // then sits at the area's top.
  const int64_t y = std::clamp<int64_t>(owner.top, workArea.top,
                                        std::max<int64_t>(workArea.top, areaBottom - tool.height));
  return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

TPixelRect CentredPlace(const TPixelRect& workArea, TPixelSize client, TPixelSize frameExtra) {
  // Capping the size before halving the rest keeps the margins from going negative.
  const int32_t width = std::min(client.width + frameExtra.width, workArea.width);
  const int32_t height = std::min(client.height + frameExtra.height, workArea.height);
  return {workArea.left + (workArea.width - width) / 2, workArea.top + (workArea.height - height) / 2,
          width, height};
}

// A frame that meets no area runs through once more at the fallback place with its stored size, so
// that the cap comes from the area chosen there. In that second call the stored and fallback
// places are equal, which ends the recursion.
TPixelRect FitStoredPlace(const TPixelRect& stored, std::span<const TPixelRect> areas,
                          TPixelPoint fallback) {
  TPixelRect r = stored;
  r.width = std::max(r.width, kMinWindowSize);
  r.height = std::max(r.height, kMinWindowSize);
  const TPixelRect* home = nullptr;
  const TPixelRect* largest = nullptr;
  bool meets = false;
  for (const TPixelRect& a : areas) {
    if (a.width <= 0 || a.height <= 0) continue;
    const int64_t ax1 = int64_t{a.left} + a.width, ay1 = int64_t{a.top} + a.height;
    if (home == nullptr && r.left >= a.left && r.left < ax1 && r.top >= a.top && r.top < ay1)
      home = &a;
    if (Overlap(r.left, int64_t{r.left} + r.width, a.left, ax1) > 0 &&
        Overlap(r.top, int64_t{r.top} + r.height, a.top, ay1) > 0)
      meets = true;
    if (largest == nullptr || int64_t{a.width} * a.height > int64_t{largest->width} * largest->height)
      largest = &a;
  }
  if (largest == nullptr) return r;
  const TPixelRect& bound = home != nullptr ? *home : *largest;
  // The upper bound is raised to the minimum, so an area smaller than kMinWindowSize still gives
  // clamp ordered bounds and the result is that minimum.
  r.width = std::clamp(r.width, kMinWindowSize, std::max(bound.width, kMinWindowSize));
  r.height = std::clamp(r.height, kMinWindowSize, std::max(bound.height, kMinWindowSize));
  // Sized for the screen it goes to, unless that is no screen either.
  if (!meets && (fallback.x != stored.left || fallback.y != stored.top))
    return FitStoredPlace({fallback.x, fallback.y, stored.width, stored.height}, areas, fallback);
  return r;
}

}  // namespace vilk
