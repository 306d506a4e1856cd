// The window's stored place against the screens: kept while the title bar
// can be reached, moved onto the nearest screen otherwise.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "app/WindowPlace.h"

namespace vilk {

// Found by the test macros' argument lookup.
void PrintTo(const TPixelPoint& p, std::ostream* os);
void PrintTo(const TPixelPoint& p, std::ostream* os) { *os << p.x << "," << p.y; }

namespace {

constexpr int32_t kBar = 24;
// A main screen and one to its left, whose top lies higher.
const std::vector<TPixelRect> kScreens = {{0, 0, 1920, 1040}, {-1280, -200, 1280, 1024}};

struct Case {
  const char* what;
  TPixelRect frame;
  TPixelPoint expected;
};

TEST(PlaceOnScreen, KeepsReachablePlacesAndMovesLostOnes) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const Case cases[] = {
      {"inside the main screen", {50, 50, 320, 240}, {50, 50}},
      {"maximised, frame past the edges", {-8, -8, 1936, 1056}, {-8, -8}},
      {"on the left screen, negative", {-1000, -150, 711, 400}, {-1000, -150}},
      {"body below the screen, bar on it", {100, 1030, 711, 400}, {100, 1030}},
      {"bar just grippable at the right", {1920 - kTitleBarGrip, 10, 711, 400}, {1920 - kTitleBarGrip, 10}},
      {"bar a pixel short of the grip", {1921 - kTitleBarGrip, 10, 711, 400}, {1209, 10}},
      {"bar above every screen", {1000, -300, 711, 400}, {1000, 0}},
      {"above, nearer the left screen", {100, -300, 711, 400}, {-711, -200}},
      {"far right", {5000, 300, 711, 400}, {1209, 300}},
      {"far left, nearest is the left screen", {-5000, 100, 711, 400}, {-1280, 100}},
      {"far below", {300, 4000, 711, 400}, {300, 640}},
      {"below the left screen only", {-900, 900, 711, 400}, {-900, 424}},
      {"larger than any screen", {-9000, -9000, 4000, 3000}, {-1280, -200}},
      {"extreme corner", {kMin, kMin, 320, 240}, {-1280, -200}},
      {"other extreme", {kMax - 10, kMax - 10, 320, 240}, {1600, 800}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceOnScreen(c.frame, kBar, kScreens), c.expected) << c.what;
  }
}

TEST(PlaceOnScreen, NoScreensLeavesThePlace) {
  EXPECT_EQ(PlaceOnScreen({-5000, -5000, 320, 240}, kBar, {}), (TPixelPoint{-5000, -5000}));
}

// A first start: the frame around the client area, centred on the work
// area, cut to it where the screen is smaller.
TEST(CentredPlace, CentresAndFitsTheWorkArea) {
  struct FirstCase {
    const char* what;
    TPixelRect workArea;
    TPixelSize client, frameExtra;
    TPixelRect expected;
  };
  const FirstCase cases[] = {
      {"room to spare", {0, 0, 1024, 768}, {800, 600}, {8, 27}, {108, 70, 808, 627}},
      {"task bar left and on top", {60, 30, 1860, 1050}, {800, 600}, {8, 27}, {586, 241, 808, 627}},
      {"screen left of the main one", {-1280, -200, 1280, 1024}, {800, 600}, {0, 0}, {-1040, 12, 800, 600}},
      {"screen smaller than the window", {0, 0, 640, 480}, {800, 600}, {8, 27}, {0, 0, 640, 480}},
      {"narrower only", {0, 0, 700, 900}, {800, 600}, {8, 27}, {0, 136, 700, 627}},
  };
  for (const FirstCase& c : cases) {
    EXPECT_EQ(CentredPlace(c.workArea, c.client, c.frameExtra), c.expected) << c.what;
  }
}

// The layers tool window beside its owner on a 1280 x 1024 work area (a
// task bar of 40 at the bottom): right, else left, else over, whole.
TEST(PlaceBeside, RightElseLeftElseOverAndWholeOnTheWorkArea) {
  constexpr TPixelRect kArea{0, 0, 1280, 984};
  constexpr TPixelSize kTool{240, 340};
  const struct {
    const char* what;
    TPixelRect owner;
    TPixelPoint expected;
  } cases[] = {
      {"room on the right", {100, 50, 711, 400}, {819, 50}},
      {"right side exactly full", {100, 50, 932, 400}, {1040, 50}},
      {"at the right edge: left", {560, 50, 720, 400}, {312, 50}},
      {"maximised: over, at the right", {-8, -8, 1296, 1000}, {1040, 0}},
      {"neither side has room", {100, 50, 1000, 400}, {1040, 50}},
      {"low on the screen: up", {100, 900, 711, 400}, {819, 644}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceBeside(c.owner, kTool, kArea), c.expected) << c.what;
  }
  // A tool taller than the work area keeps to its top.
  EXPECT_EQ(PlaceBeside({100, 50, 711, 400}, {240, 1200}, kArea), (TPixelPoint{819, 0}));
  // A second screen left of the main one.
  EXPECT_EQ(PlaceBeside({-1280, 0, 1280, 1024}, kTool, {-1280, 0, 1280, 1024}), (TPixelPoint{-240, 0}));
}

}  // namespace
}  // namespace vilk
