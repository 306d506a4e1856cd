#pragma once
// Panel1 laid out once, free of any toolkit, so that every front end shows the
// same window: captions, font, colour, the client size the window opens
// with, and each control's place in pixels from the panel's top left.
#include <cstdint>

#include "app/Form1.h"

namespace vilk {

// Captions (full-width letters and ideographic spaces).
inline constexpr char16_t kLabel4Caption[] = u"\u3010\u8996\u70B9\u3011";  // 【視点】
inline constexpr char16_t kLabel1Caption[] = u"\u8DDD\u96E2";              // 距離
inline constexpr char16_t kLabel2Caption[] = u"\u4E0A\u4E0B";              // 上下
inline constexpr char16_t kLabel3Caption[] = u"\u6C34\u5E73\u56DE\u8EE2";  // 水平回転
// 赤：Ｘ軸　緑：Ｙ軸　青：Ｚ軸
inline constexpr char16_t kLabel6Caption[] =
    u"\u8D64\uFF1A\uFF38\u8EF8\u3000\u7DD1\uFF1A\uFF39\u8EF8\u3000\u9752\uFF1A\uFF3A\u8EF8";
inline constexpr char16_t kLabel8Caption[] =
    u"\u7CBE\u5EA6\uFF08\u5C0F\u6570\u70B9\u4EE5\u4E0B\uFF09";  // 精度（小数点以下）
inline constexpr char16_t kRadio1Caption[] = u"\uFF4D";          // ｍ
inline constexpr char16_t kRadio2Caption[] = u"mm";
inline constexpr char16_t kButton3Caption[] = u"\u4FDD\u5B58 (&S)";  // 保存 (&S)
inline constexpr char16_t kLayersButtonCaption[] = u"\u753B\u5C64 (&L)";  // 画層 (&L)
// The surfaces check box: the drawing's outlines also become faces.
inline constexpr char16_t kSurfacesCaption[] = u"\u9762";  // 面
// Label5 until a drawing is read, and Edit1 until the settings file is.
inline constexpr char16_t kLabel5Initial[] = u"1/1";
inline constexpr char16_t kEdit1Initial[] = u"5";
// Edit1 takes at most this many typed characters.
inline constexpr int kEdit1MaxLength = 2;

inline constexpr char16_t kPanelFontFace[] = u"Tahoma";
inline constexpr int kPanelFontPixels = 13;

struct TRgb {
  uint8_t r, g, b;
};
inline constexpr TRgb kPanelColour{192, 220, 192};  // money green

inline constexpr int kPanelHeight = 73;
inline constexpr int kDesignClientWidth = 711;
inline constexpr int kDesignClientHeight = 308;

struct TControlRect {
  int left, top, width, height;
};
// Labels start at these sizes and then fit their text, whatever font
// stands in for Tahoma.
inline constexpr TControlRect kLabel4Rect{8, 8, 46, 16};
inline constexpr TControlRect kLabel1Rect{60, 8, 30, 16};
inline constexpr TControlRect kLabel2Rect{208, 8, 30, 16};
inline constexpr TControlRect kLabel3Rect{360, 8, 60, 16};
inline constexpr TControlRect kTrackBarRects[3] = {
    {88, 4, 114, 29}, {240, 4, 114, 29}, {424, 4, 114, 29}};
inline constexpr TControlRect kLabel6Rect{544, 8, 164, 16};
inline constexpr TControlRect kRadioRects[2] = {{11, 42, 49, 17}, {60, 42, 49, 17}};
inline constexpr TControlRect kLabel5Rect{115, 42, 19, 16};
inline constexpr TControlRect kButton3Rect{248, 32, 97, 36};
// Opens the layers tool window (caption kLayersButtonCaption).
inline constexpr TControlRect kLayersButtonRect{168, 36, 72, 28};
inline constexpr TControlRect kLabel8Rect{360, 39, 121, 16};
inline constexpr TControlRect kEdit1Rect{487, 35, 51, 24};
inline constexpr TControlRect kSurfacesRect{548, 42, 49, 17};

// A track bar shows twenty tick steps across its range.
constexpr int TrackBarTickInterval(const TTrackBarRange& r) { return (r.max - r.min) / 20; }

}  // namespace vilk
