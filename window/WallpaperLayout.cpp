#include "WallpaperLayout.h"

#include <algorithm>
#include <cstdint>

namespace {

// The most a placed picture measures either way: its far edges stay within
// int from any monitor's coordinates. No picture or monitor comes near it.
constexpr int kLargest = INT32_MAX / 4;

// a / b rounded towards minus infinity, b > 0.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// a * b / c rounded to the nearest, halves up; all positive.
long long ScaleRounded(long long a, long long b, long long c) { return (2 * a * b + c) / (2 * c); }

// A picture of this size with its middle on the middle of the area; an odd
// difference leaves the extra pixel on the right or at the bottom.
PixelRect Centred(long long nWidth, long long nHeight, const PixelRect& area) {
    const long long left = area.left + FloorDiv(static_cast<long long>(area.right) - area.left - nWidth, 2);
    const long long top = area.top + FloorDiv(static_cast<long long>(area.bottom) - area.top - nHeight, 2);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + nWidth),
            static_cast<int>(top + nHeight)};
}

// Scaled with its proportions kept: to the area's height where the picture is
// the taller of the two (for a picture that must fit), else to its width; a
// picture that must cover the area takes the other.
PixelRect Scaled(int nWidth, int nHeight, const PixelRect& area, bool bCover) {
    const long long areaWidth = static_cast<long long>(area.right) - area.left;
    const long long areaHeight = static_cast<long long>(area.bottom) - area.top;
    // The picture is the taller when width / height < areaWidth / areaHeight.
    const bool bTaller = static_cast<long long>(nWidth) * areaHeight < areaWidth * nHeight;
    long long width = areaWidth;
    long long height = areaHeight;
    if (bTaller != bCover)
        width = std::max(1LL, ScaleRounded(nWidth, areaHeight, nHeight));
    else
        height = std::max(1LL, ScaleRounded(nHeight, areaWidth, nWidth));
    width = std::min<long long>(width, kLargest);
    height = std::min<long long>(height, kLargest);
    return Centred(width, height, area);
}

}  // namespace

WallpaperStyle WallpaperStyleFromRegistry(long nStyle, long nTile) {
    if (nTile == 1) return WallpaperStyle::Tile;
    switch (nStyle) {
    case 2: return WallpaperStyle::Stretch;
    case 6: return WallpaperStyle::Fit;
    case 10: return WallpaperStyle::Fill;
    case 22: return WallpaperStyle::Span;
    default: return WallpaperStyle::Center;
    }
}

PixelRect PlaceWallpaper(WallpaperStyle style, int nWidth, int nHeight, const PixelRect& rcMonitor,
                         const PixelRect& rcDesktop) {
    nWidth = std::clamp(nWidth, 1, kLargest);
    nHeight = std::clamp(nHeight, 1, kLargest);
    switch (style) {
    case WallpaperStyle::Tile: return {rcDesktop.left, rcDesktop.top, rcDesktop.left + nWidth, rcDesktop.top + nHeight};
    case WallpaperStyle::Stretch: return rcMonitor;
    case WallpaperStyle::Fit: return Scaled(nWidth, nHeight, rcMonitor, false);
    case WallpaperStyle::Fill: return Scaled(nWidth, nHeight, rcMonitor, true);
    case WallpaperStyle::Span: return Scaled(nWidth, nHeight, rcDesktop, true);
    case WallpaperStyle::Center:
    default: return Centred(nWidth, nHeight, rcMonitor);
    }
}
