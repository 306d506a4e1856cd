#pragma once
// Where the main window may open: a place stored by an earlier run comes
// back as it was, negative places included (screens left of or above the
// main one), unless its title bar would lie on no screen at all, which
// would leave the user no way to reach the window.
#include <cstdint>
#include <span>

namespace vilk {

struct TPixelRect {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TPixelRect&) const = default;
};

// The width of title bar a user needs to grab a window.
inline constexpr int32_t kTitleBarGrip = 32;

struct TPixelPoint {
  int32_t x = 0, y = 0;
  bool operator==(const TPixelPoint&) const = default;
};

// The top-left corner for a window frame `frame` whose title bar is the
// strip of its top `titleBarHeight` pixels, given the work areas of the
// screens. When some screen shows a part of the title bar large enough to
// grab (kTitleBarGrip pixels wide, or the whole bar when narrower, and at
// least 4 pixels high), the frame stays where it is. Otherwise it goes onto
// the screen nearest to the title bar by the shortest move that puts the
// whole frame on that screen, or its top-left corner on the screen's
// top-left where the frame is larger. No screens: unchanged.
TPixelPoint PlaceOnScreen(const TPixelRect& frame, int32_t titleBarHeight,
                          std::span<const TPixelRect> screens);

struct TPixelSize {
  int32_t width = 0, height = 0;
  bool operator==(const TPixelSize&) const = default;
};

// The frame of a window whose client area would be `client`, with
// `frameExtra` added by its frame, made no larger than the work area
// `workArea` and centred on it: where a first start opens.
TPixelRect CentredPlace(const TPixelRect& workArea, TPixelSize client, TPixelSize frameExtra);

// The top-left corner of a tool window of frame size `tool` opened beside
// the frame `owner` on the work area `workArea`: `gap` pixels right of the
// owner, its top level with the owner's; left of it when the work area ends
// on the right (a window at the right edge, or maximised); over it at the
// work area's right edge when neither side has room; always moved down or
// up as far as it takes to lie whole on the work area.
TPixelPoint PlaceBeside(const TPixelRect& owner, TPixelSize tool, const TPixelRect& workArea,
                        int32_t gap = 8);

// The smallest window the settings file may make.
inline constexpr int32_t kMinWindowSize = 50;

// A stored place and size brought onto the screens' work areas before the
// window shows, so that no settings file can make a window no screen holds
// (a huge one takes gigabytes of drawing buffers): the width and height at
// most those of the work area the place's top-left corner lies in (of the
// largest one when it lies in none), at least kMinWindowSize; a frame that
// meets no work area at all goes back to `fallback`. No work areas: only
// the minimum applies.
TPixelRect FitStoredPlace(const TPixelRect& stored, std::span<const TPixelRect> areas,
                          TPixelPoint fallback);

}  // namespace vilk
