#include "SceneBitmap.h"

#include <new>

#include "WallpaperPicture.h"
#include "winlib/Dc.h"

namespace {

// How long the start may wait for the wallpaper: it is read and decoded in
// well under a second, but a file on a share that does not answer would
// hold the saver's first picture for as long as it takes.
constexpr DWORD kWallpaperWait = 5000;

// Every pixel is the first one's.
bool IsOneColour(const CBitmapSurface& surface) {
    const PixelColor first = surface.GetPixel(0, 0);
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.GetPixel(x, y) != first) return false;
    return true;
}

}  // namespace

CDesktopView SystemDesktopView() {
    CDesktopView view;
    view.m_strDesktop = ThreadDesktopName();
    view.m_readWallpaper = ReadDesktopWallpaper;
    view.m_crBackground = GetSysColor(COLOR_DESKTOP);
    view.m_dwMaxWait = kWallpaperWait;
    return view;
}

bool CSceneBitmap::Create(int nWidth, int nHeight) {
    Release();
    if (nWidth <= 0 || nHeight <= 0) return false;
    BITMAPINFO info = TopDownBitmapInfo(nWidth, nHeight, 32);
    void* pBits = nullptr;
    m_hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_hMemDC = CreateCompatibleDC(nullptr);
    if (!m_hBitmap || !m_hMemDC || !pBits) {
        Release();
        return false;
    }
    m_hOldBitmap = SelectObject(m_hMemDC, m_hBitmap);
    if (!CreateChangeRecord(nWidth, nHeight)) {
        Release();
        return false;
    }
    m_pBits = static_cast<std::uint32_t*>(pBits);
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

bool CSceneBitmap::CreateChangeRecord(int nWidth, int nHeight) {
    if (!m_changes.Create(nWidth, nHeight)) return false;
    try {
        m_rects.reserve(m_changes.MostRects());
    } catch (const std::bad_alloc&) {
        return false;
    }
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

ScenePicture CSceneBitmap::CaptureDesktop(int x, int y, const CDesktopView& view) {
    if (!IsValid()) return ScenePicture::None;
    // Another desktop than the interactive one, where a secure screen saver
    // runs, shows nothing of the user's; so may a screen that Windows shows
    // one colour from edge to edge while the saver starts.
    const bool bInteractive = IsInteractiveDesktop(view.m_strDesktop);
    if (bInteractive) {
        CaptureScreen(x, y);
        if (!IsOneColour(CBitmapSurface(m_pBits, m_nWidth, m_nHeight, m_nWidth))) return ScenePicture::Screen;
    }
    const WallpaperDrawing drawn = DrawWallpaperWithin(m_pBits, x, y, m_nWidth, m_nHeight, view.m_readWallpaper,
                                                       view.m_crBackground, view.m_dwMaxWait);
    if (drawn == WallpaperDrawing::Drawn) return ScenePicture::Wallpaper;
    // Where the user has no picture, a screen of one colour is the desktop's.
    if (bInteractive) return ScenePicture::Screen;
    CBitmapSurface surface(m_pBits, m_nWidth, m_nHeight, m_nWidth);
    surface.FillRect(0, 0, m_nWidth, m_nHeight, view.m_crBackground);
    return ScenePicture::Wallpaper;
}

void CSceneBitmap::Present(HDC hTarget, const RECT& rect) const {
    if (!IsValid()) return;
    BitBlt(hTarget, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, m_hMemDC, rect.left, rect.top,
           SRCCOPY);
}

const std::vector<PixelRect>& CSceneBitmap::PresentChanges(HDC hTarget) {
    m_changes.Gather(m_rects);
    for (const PixelRect& r : m_rects)
        BitBlt(hTarget, r.left, r.top, r.right - r.left, r.bottom - r.top, m_hMemDC, r.left, r.top, SRCCOPY);
    return m_rects;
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
    m_changes = CChangedCells();
    m_rects.clear();
}
