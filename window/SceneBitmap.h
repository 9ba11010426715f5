#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "DesktopWallpaper.h"
#include "snow/BitmapSurface.h"
#include "snow/ChangedCells.h"

// Where a scene's picture came from.
enum class ScenePicture {
    None,       // no bitmap to hold it
    Screen,     // the screen, as it shows the desktop
    Wallpaper,  // the user's wallpaper, or the desktop's colour where it has none or it could not be read
};

// What the scene's picture is made from, as the system gives it or as a test does.
struct CDesktopView {
    std::wstring m_strDesktop;        // the name of the desktop the thread is on
    WallpaperReader m_readWallpaper;  // called only where the screen shows nothing of the desktop
    COLORREF m_crBackground = 0;      // the desktop's colour, beneath and around the wallpaper
    DWORD m_dwMaxWait = 0;            // ms that reading and decoding the wallpaper may take
};

// The thread's own desktop, the user's wallpaper and colour (COLOR_DESKTOP),
// and a few seconds' wait for them.
CDesktopView SystemDesktopView();

// A window's picture kept in memory: a 32-bit top-down DIB section of the
// client area's size, selected into a memory device context. Flakes are drawn
// into it, which records where; a paint blits the area it repaints, a timer
// tick the few rectangles that changed.
// Owns the bitmap and the context; releases both when destroyed or re-created.
class CSceneBitmap {
public:
    CSceneBitmap() = default;
    CSceneBitmap(const CSceneBitmap&) = delete;
    CSceneBitmap& operator=(const CSceneBitmap&) = delete;
    ~CSceneBitmap() { Release(); }

    // An all-black bitmap of this size. False, leaving none, when the size is
    // not positive or GDI cannot make it.
    bool Create(int nWidth, int nHeight);
    bool IsValid() const { return m_pBits != nullptr; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // The bitmap as a surface, unclipped, that records what it writes until
    // the next PresentChanges or ForgetChanges.
    CBitmapSurface Surface();
    // The bitmap as it stands, for reading.
    CBitmapSurface Surface() const { return CBitmapSurface(m_pBits, m_nWidth, m_nHeight, m_nWidth); }
    // Copies what the screen shows with its top left corner at (x, y).
    void CaptureScreen(int x, int y);
    // The scene's picture of the user's desktop with its top left corner at
    // (x, y): what the screen shows, where it shows the desktop; else the
    // user's wallpaper, laid out as the desktop lays it out, over the
    // desktop's colour. Returns where the picture came from.
    ScenePicture CaptureDesktop(int x, int y) { return CaptureDesktop(x, y, SystemDesktopView()); }
    ScenePicture CaptureDesktop(int x, int y, const CDesktopView& view);
    // Shows the bitmap's rectangle at the same place of the target.
    void Present(HDC hTarget, const RECT& rect) const;
    // Shows every pixel written since the last call, or since ForgetChanges,
    // at the same place of the target: a few rectangles around the changes, or
    // the whole bitmap where that costs less. Shows nothing when nothing
    // changed. Returns the rectangles shown, which stay until the next call.
    const std::vector<PixelRect>& PresentChanges(HDC hTarget);
    // What has been written counts as shown.
    void ForgetChanges() { m_changes.Clear(); }

private:
    // The record of what is written, with room for the most rectangles a
    // gather gives, so that a present never allocates. False when there is
    // no memory for them.
    bool CreateChangeRecord(int nWidth, int nHeight);
    void Release();

    HDC m_hMemDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;    // what the memory context held before
    std::uint32_t* m_pBits = nullptr;  // m_nWidth x m_nHeight pixels, 0x00RRGGBB, rows top-down
    int m_nWidth = 0;
    int m_nHeight = 0;
    CChangedCells m_changes;         // what has been written and not shown yet
    std::vector<PixelRect> m_rects;  // the last present's rectangles; room for the most there can be
};
