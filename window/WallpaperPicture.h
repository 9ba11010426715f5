#pragma once

#include <windows.h>

#include <cstdint>

#include "DesktopWallpaper.h"

// What a wallpaper file may measure to be decoded: more bytes or more pixels
// than these, and its monitor shows the background colour. An 8K picture is
// 33 million pixels.
constexpr DWORD kMostWallpaperBytes = 64u << 20;
constexpr long long kMostWallpaperPixels = 40'000'000;

// Draws the desktop's wallpaper onto bits of nWidth x nHeight pixels (rows
// top-down, 0x00RRGGBB) that show the screen's rectangle with its top left
// at (x, y): the background colour everywhere, each monitor's picture laid
// out over its part. A picture that cannot be read whole (missing, not a
// file, too large, truncated, not a picture) leaves its monitor the colour.
// Decodes with the platform's codecs, whatever the file's name says: the
// calling thread has entered a COM apartment.
void DrawDesktopWallpaper(std::uint32_t* pBits, int x, int y, int nWidth, int nHeight,
                          const CDesktopWallpaper& wallpaper, COLORREF crBackground);

// How DrawWallpaperWithin ended.
enum class WallpaperDrawing {
    Drawn,      // the bits show the wallpaper
    NoPicture,  // the desktop has no picture; the bits are as they were
    TimedOut,   // reading or decoding took too long; the bits are as they were
};

// Reads the wallpaper and draws it as DrawDesktopWallpaper does, on a thread
// of its own, waiting for it at most dwMaxWait ms: a file on a share that
// does not answer, or a decode that takes too long, leaves the bits alone.
// The thread owns what it works on, so it may end later harmlessly.
WallpaperDrawing DrawWallpaperWithin(std::uint32_t* pBits, int x, int y, int nWidth, int nHeight,
                                     const WallpaperReader& readWallpaper, COLORREF crBackground, DWORD dwMaxWait);
