#pragma once

#include "snow/ChangedCells.h"

// The ways the desktop lays its picture out, as the system's settings name them.
enum class WallpaperStyle {
    Center,   // at its own size, in the middle of the monitor
    Tile,     // at its own size, repeated from the top left of all monitors together
    Stretch,  // to the monitor's size, proportions lost
    Fit,      // as large as the monitor holds whole, proportions kept, bars of the background colour
    Fill,     // as small as covers the monitor, proportions kept, cut to the monitor
    Span,     // as Fill, over the rectangle around all monitors
};

// The style that the desktop's registry values give: "WallpaperStyle"
// (0 centre, 2 stretch, 6 fit, 10 fill, 22 span) and "TileWallpaper" (1
// tiles, whatever the style). A style of no other value counts as 0.
WallpaperStyle WallpaperStyleFromRegistry(long nStyle, long nTile);

// Where a picture of nWidth x nHeight pixels goes on a monitor: the rectangle
// that the whole picture, scaled, covers, in the coordinates of rcMonitor and
// rcDesktop (the rectangle around all monitors). For Tile it is the first
// tile; the others lie beside it at multiples of its size. What falls outside
// the monitor is not shown. The picture's size is at least 1 x 1, the
// monitor's and the desktop's too; a scaled size is at least 1 x 1.
PixelRect PlaceWallpaper(WallpaperStyle style, int nWidth, int nHeight, const PixelRect& rcMonitor,
                         const PixelRect& rcDesktop);
