// The view's section and picture save as pixels: the form's flow through
// the fake window, drawn by the renderer in an OSMesa context.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>

#include "app/FormFixture.h"
#include "app/PanelControls.h"
#include "app/Paths.h"
#include "util/TextFile.h"
#include "support/OsMesaContext.h"
#include "view/OffscreenPicture.h"

namespace vilk::test {
namespace {

constexpr int kWidth = 400, kHeight = 250;

// A window whose pictures are drawn off-screen in the test's context.
class PictureWindow : public FakeWindow {
 public:
  bool RenderPicture(const TViewInput& in, std::vector<uint8_t>& rgb) override {
    return DrawOffscreen(
        [](const char* name) { return reinterpret_cast<void*>(OSMesaGetProcAddress(name)); },
        in.width, in.height, [&] { RenderScene(in, arrays); }, rgb);
  }
  const TModelArrays* arrays = nullptr;
};

class ViewPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok());
    std::filesystem::copy_file(SourcePath("examples/house/JWC_TEMP.TXT"), dir.path() / "JWC_TEMP.TXT");
    WriteFileBytes(dir.path() / "vilk25d.dat", "0\r\n0\r\n400\r\n280\r\n0\r\n1\r\n\r\n6\r\n");
    window.clientWidth = kWidth;
    window.clientHeight = kHeight;
    form = std::make_unique<TForm1>(window, dir.path() / "vilk25d");
    form->FormShow();
    window.arrays = &form->ModelArrays();
  }
  // What the window shows: RGB rows from the top, as a picture holds them.
  std::vector<uint8_t> Shown() {
    RenderScene(form->ViewInput(), &form->ModelArrays());
    const std::vector<uint8_t> rgba = gl.Frame();
    std::vector<uint8_t> rgb;
    for (int y = kHeight - 1; y >= 0; --y) {
      for (int x = 0; x < kWidth; ++x) {
        for (int c = 0; c < 3; ++c) rgb.push_back(rgba[(static_cast<size_t>(y) * kWidth + x) * 4 + c]);
      }
    }
    return rgb;
  }
  // The pixel (x, y from the top) of `rgb`.
  static std::array<int, 3> At(const std::vector<uint8_t>& rgb, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }

  OsMesaContext gl{kWidth, kHeight};
  TempDir dir;
  PictureWindow window;
  std::unique_ptr<TForm1> form;
};

// The roof's red-brown, shaded: red well above green, green above blue.
bool Roof(const std::array<int, 3>& p) { return p[0] > p[1] + 50 && p[1] > p[2]; }

// Seen from above, the 2F's roof covers the storey; cut at the 2F's level
// it is gone (the floor and the cut walls show), and everything outside
// the 2F's footprint, the 1F's parts, stays pixel for pixel.
TEST_F(ViewPictureTest, ASectionAtThe2FLevelHidesTheRoofAndKeepsThe1F) {
  form->ShowNamedView(TNamedView::Plan);
  form->FitView();
  const std::vector<uint8_t> whole = Shown();
  form->SectionLevelClick(0);
  const std::vector<uint8_t> cut = Shown();

  // The 2F's footprint (0, 0) to (54.6, 72.8) on the screen: its inside
  // 3 pixels in from its edges, its outside 3 pixels out (the cut's marks
  // on its corners reach over the edges).
  const TViewCamera cam = form->ViewCamera();
  const TScreenPoint lo = cam.Project({0, 0, 39}, form->Viewport());
  const TScreenPoint hi = cam.Project({54.6, 72.8, 39}, form->Viewport());
  const int x0 = static_cast<int>(std::min(lo.x, hi.x)), x1 = static_cast<int>(std::max(lo.x, hi.x));
  const int y0 = static_cast<int>(std::min(lo.y, hi.y)), y1 = static_cast<int>(std::max(lo.y, hi.y));
  int roofBefore = 0, roofAfter = 0, changedOutside = 0, outside = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (x >= x0 + 3 && x <= x1 - 3 && y >= y0 + 3 && y <= y1 - 3) {
        roofBefore += Roof(At(whole, x, y));
        roofAfter += Roof(At(cut, x, y));
      } else if (x < x0 - 3 || x > x1 + 3 || y < y0 - 3 || y > y1 + 3) {
        ++outside;
        changedOutside += At(whole, x, y) != At(cut, x, y);
      }
    }
  }
  EXPECT_GT(roofBefore, (x1 - x0) * (y1 - y0) / 2);
  EXPECT_EQ(roofAfter, 0);
  EXPECT_GT(outside, kWidth * kHeight / 3);
  EXPECT_EQ(changedOutside, 0);
  // Under the roof's south slope the 2F's floor now shows (its pale colour).
  const TScreenPoint slope = cam.Project({27.3, 20, 55}, form->Viewport());
  const auto floor = At(cut, static_cast<int>(slope.x), static_cast<int>(slope.y));
  EXPECT_GT(floor[0], 150) << floor[0] << " " << floor[1] << " " << floor[2];
  EXPECT_LT(std::abs(floor[0] - floor[1]), 40);
}

// The PNG's size from its header and its pixels, undoing each row's filter
// (the writer uses Sub).
struct Png {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
Png ReadPng(const std::string& bytes) {
  Png png;
  const auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
  };
  if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return png;
  png.width = static_cast<int>(u32(16));
  png.height = static_cast<int>(u32(20));
  std::string packed;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t n = u32(at);
    if (bytes.compare(at + 4, 4, "IDAT") == 0) packed += bytes.substr(at + 8, n);
    at += 12 + n;
  }
  const size_t row = static_cast<size_t>(png.width) * 3;
  std::vector<uint8_t> raw((row + 1) * static_cast<size_t>(png.height));
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(packed.size())) != Z_OK || size != raw.size()) {
    return png;
  }
  for (size_t y = 0; y < static_cast<size_t>(png.height); ++y) {
    const uint8_t* line = raw.data() + y * (row + 1);
    if (line[0] != 1) return png;
    for (size_t i = 0; i < row; ++i) {
      png.rgb.push_back(static_cast<uint8_t>(line[1 + i] + (i >= 3 ? png.rgb[png.rgb.size() - 3] : 0)));
    }
  }
  return png;
}

TEST_F(ViewPictureTest, ASavedPictureHasTheAskedSizeAndTheWindowsPixels) {
  form->ShowNamedView(TNamedView::South);
  form->KeyPressed(u'F');
  const std::filesystem::path path = dir.path() / "view.png";
  window.dialogAnswers = {TextFromPath(path)};
  form->KeyPressed(u'P');
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], u"ファイル【" + PathText(path) + u"】を保存しました");
  EXPECT_EQ(window.dialogFolder, TextFromPath(dir.path()));  // beside the drawing at first
  ASSERT_GE(window.pictureTypes.size(), 2u);
  EXPECT_EQ(window.pictureTypes[0].width, 0);  // the window's size first
  const Png same = ReadPng(ReadFileBytes(path));
  EXPECT_EQ(same.width, kWidth);
  EXPECT_EQ(same.height, kHeight);
  const std::vector<uint8_t> shown = Shown();
  ASSERT_EQ(same.rgb.size(), shown.size());
  EXPECT_TRUE(same.rgb == shown);

  // Larger, in the window's shape; the next dialog opens on the last name.
  window.pictureType = 1;
  window.dialogAnswers = {TextFromPath(dir.path() / "large.png")};
  form->PictureSaveClick();
  EXPECT_EQ(window.dialogName, u"view.png");
  const Png large = ReadPng(ReadFileBytes(dir.path() / "large.png"));
  EXPECT_GE(window.pictureTypes[1].width, 4000);
  EXPECT_EQ(large.width, window.pictureTypes[1].width);
  EXPECT_EQ(large.height, std::lround(large.width * double{kHeight} / kWidth));
  // Not blank: the model is in it.
  int coloured = 0;
  for (size_t i = 0; i + 2 < large.rgb.size(); i += 3) {
    coloured += std::max({large.rgb[i], large.rgb[i + 1], large.rgb[i + 2]}) -
                    std::min({large.rgb[i], large.rgb[i + 1], large.rgb[i + 2]}) > 40;
  }
  EXPECT_GT(coloured, 10000);

  // A folder that is not there: said, and nothing written.
  window.messages.clear();
  window.pictureType = 0;
  const std::filesystem::path nowhere = dir.path() / "missing" / "x.png";
  window.dialogAnswers = {TextFromPath(nowhere)};
  form->PictureSaveClick();
  ASSERT_EQ(window.messages.size(), 1u);
  EXPECT_EQ(window.messages[0], u"ファイル【" + PathText(nowhere) +
                                    u"】は保存出来ませんでした\n保存先のフォルダがありません");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));

  // Cancelled: nothing at all.
  window.messages.clear();
  form->PictureSaveClick();
  EXPECT_TRUE(window.messages.empty());
}

}  // namespace
}  // namespace vilk::test
