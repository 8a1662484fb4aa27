#pragma once
// Colours as the stands use them: a 32-bit value 0x00BBGGRR, red in the low byte.
#include <cstdint>

using TColor = std::uint32_t;

// RGB(r, g, b) = r + 256*g + 65536*b for components 0..255.
constexpr TColor RGB(int r, int g, int b) {
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}
constexpr int GetRValue(TColor c) {
    return int(c & 0xFF);
}
constexpr int GetGValue(TColor c) {
    return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(TColor c) {
    return int((c >> 16) & 0xFF);
}

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clOlive = 0x008080;

// System colours: fixed to the classic desktop scheme so every classroom sees the same window.
constexpr TColor clWindowText = 0x000000;
constexpr TColor clBtnFace = RGB(240, 240, 240);
constexpr TColor clActiveCaption = RGB(153, 180, 209);
constexpr TColor clGradientInactiveCaption = RGB(215, 228, 242);

// What a pixel read outside a raster yields; no RGB() value equals it.
constexpr TColor clInvalid = 0xFFFFFFFF;
