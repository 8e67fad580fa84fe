#pragma once

#include <QRect>
#include <QtGlobal>

// The window's layout is given in twips: 1/1440 inch, 15 twips to a pixel at 96 dots per inch.
inline constexpr int TwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}

// A rectangle given as left, top, width and height in twips, in pixels.
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}
