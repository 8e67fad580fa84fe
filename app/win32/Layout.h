#pragma once

// The main window's fixed layout in twips (1/1440 inch), as the design gives it. Each control's
// place is relative to its container; the window turns twips into pixels at its own DPI.
struct TwipsRect {
    int left, top, width, height;
};

namespace Layout {
inline constexpr int ClientWidth = 8040;
inline constexpr int ClientHeight = 6705;

inline constexpr TwipsRect ListView1{120, 120, 7800, 2535};
inline constexpr TwipsRect ProgressBar1{120, 6180, 7800, 405};
inline constexpr TwipsRect PushButton1{120, 2750, 3840, 405};
inline constexpr TwipsRect PushButton4{4080, 2750, 3840, 405};
inline constexpr TwipsRect PushButton2{120, 5660, 7800, 405};
inline constexpr TwipsRect PushButton6{120, 3260, 3840, 405};
inline constexpr TwipsRect PushButton7{4080, 3260, 3840, 405};
inline constexpr TwipsRect Frame1{120, 3720, 7800, 1815};
// Inside Frame1:
inline constexpr TwipsRect Frame4{480, 510, 6840, 810};
inline constexpr TwipsRect Option1{240, 300, 3615, 255};
inline constexpr TwipsRect Option2{240, 1410, 3615, 255};
// Inside Frame4:
inline constexpr TwipsRect Text1{240, 300, 5670, 345};
inline constexpr TwipsRect PushButton9{6000, 300, 600, 345};

inline constexpr int ListColumnWidth = 7000;
// Font sizes in tenths of a point: the window's Arial bold 9 pt, the push buttons' 11.25 pt.
inline constexpr int WindowFontDecipoints = 90;
inline constexpr int ButtonFontDecipoints = 113;
} // namespace Layout

// Twips to pixels at dpi dots per inch, rounded to the nearest pixel.
constexpr int TwipsToPixels(int twips, int dpi)
{
    return (twips * dpi + 720) / 1440;
}
