#include "SceneBitmap.h"

bool CSceneBitmap::Create(int nWidth, int nHeight) {
    Release();
    if (nWidth <= 0 || nHeight <= 0) return false;
    m_info = {};
    m_info.bmiHeader.biSize = sizeof m_info.bmiHeader;
    m_info.bmiHeader.biWidth = nWidth;
    m_info.bmiHeader.biHeight = -nHeight;  // top-down rows
    m_info.bmiHeader.biPlanes = 1;
    m_info.bmiHeader.biBitCount = 32;
    m_info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    m_hBitmap = CreateDIBSection(nullptr, &m_info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_hMemDC = CreateCompatibleDC(nullptr);
    if (!m_hBitmap || !m_hMemDC || !pBits) {
        Release();
        return false;
    }
    m_hOldBitmap = SelectObject(m_hMemDC, m_hBitmap);
    m_pBits = static_cast<std::uint32_t*>(pBits);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_changes.Create(nWidth, nHeight);
    // The most rectangles a gather gives, one per cell, so a present never allocates.
    const std::size_t cells =
        static_cast<std::size_t>((nWidth + CChangedCells::kCellWidth - 1) / CChangedCells::kCellWidth) *
        static_cast<std::size_t>((nHeight + CChangedCells::kCellHeight - 1) / CChangedCells::kCellHeight);
    m_rects.reserve(cells);
    return true;
}

CBitmapSurface CSceneBitmap::Surface() {
    CBitmapSurface surface(m_pBits, m_nWidth, m_nHeight, m_nWidth);
    surface.TrackChanges(&m_changes);
    return surface;
}

void CSceneBitmap::CaptureScreen(int x, int y) {
    if (!IsValid()) return;
    const HDC hScreen = GetDC(nullptr);
    BitBlt(m_hMemDC, 0, 0, m_nWidth, m_nHeight, hScreen, x, y, SRCCOPY);
    ReleaseDC(nullptr, hScreen);
    // The bits are read directly from now on.
    GdiFlush();
}

void CSceneBitmap::Present(HDC hTarget, const RECT& rect) const {
    if (!IsValid()) return;
    Blit(hTarget, {rect.left, rect.top, rect.right, rect.bottom});
}

void CSceneBitmap::PresentChanges(HDC hTarget) {
    m_nLastPixels = 0;
    m_changes.Gather(m_rects);
    for (const PixelRect& r : m_rects) {
        Blit(hTarget, r);
        m_nLastPixels += static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
    }
}

// Straight from the bits rather than through the memory context: under Wine
// that costs about half as much per call and a third less per pixel. The
// source row is counted from the bottom of the picture, top-down rows or not.
void CSceneBitmap::Blit(HDC hTarget, const PixelRect& r) const {
    SetDIBitsToDevice(hTarget, r.left, r.top, static_cast<DWORD>(r.right - r.left),
                      static_cast<DWORD>(r.bottom - r.top), r.left, m_nHeight - r.bottom, 0,
                      static_cast<UINT>(m_nHeight), m_pBits, &m_info, DIB_RGB_COLORS);
}

void CSceneBitmap::Release() {
    if (m_hMemDC) {
        if (m_hOldBitmap) SelectObject(m_hMemDC, m_hOldBitmap);
        DeleteDC(m_hMemDC);
    }
    if (m_hBitmap) DeleteObject(m_hBitmap);
    m_hMemDC = nullptr;
    m_hBitmap = nullptr;
    m_hOldBitmap = nullptr;
    m_pBits = nullptr;
    m_nWidth = 0;
    m_nHeight = 0;
    m_changes.Create(0, 0);
    m_rects.clear();
}
