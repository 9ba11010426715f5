#pragma once

#include <windows.h>

#include <cstdint>

#include "snow/BitmapSurface.h"

// A window's picture kept in memory: a 32-bit top-down DIB section of the
// client area's size, selected into a memory device context. Flakes are drawn
// into it; a paint blits the area it repaints, a timer tick the whole picture.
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

    // The bitmap as a surface, unclipped.
    CBitmapSurface Surface() const { return CBitmapSurface(m_pBits, m_nWidth, m_nHeight, m_nWidth); }
    // Copies what the screen shows with its top left corner at (x, y).
    void CaptureScreen(int x, int y);
    // Shows the bitmap's rectangle at the same place of the target.
    void Present(HDC hTarget, const RECT& rect) const;

private:
    void Release();

    HDC m_hMemDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;    // what the memory context held before
    std::uint32_t* m_pBits = nullptr;  // m_nWidth x m_nHeight pixels, 0x00RRGGBB, rows top-down
    int m_nWidth = 0;
    int m_nHeight = 0;
};
