#include "WallpaperPicture.h"

#include <wincodec.h>

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "snow/BitmapSurface.h"
#include "winlib/ComPtr.h"

namespace {

// The most a scaled picture may measure either way: a picture that would
// scale beyond it is taken as malformed (one of 1 x 40 million pixels on a
// wide monitor would be tens of millions of rows high).
constexpr int kMostScaledSide = 1 << 18;

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const PixelRect& r) { return r.left >= r.right || r.top >= r.bottom; }

PixelRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// a modulo b in [0, b), b > 0.
int Wrap(long long a, int b) {
    const long long m = a % b;
    return static_cast<int>(m < 0 ? m + b : m);
}

// The bits of the screen rectangle they show, and where a screen point lies in them.
struct CPictureBits {
    std::uint32_t* pBits;
    PixelRect rcScreen;  // what the bits show, in screen coordinates
    int Width() const { return rcScreen.right - rcScreen.left; }
    std::uint32_t* At(int x, int y) const {
        return pBits + static_cast<std::size_t>(y - rcScreen.top) * Width() + (x - rcScreen.left);
    }
    // Bytes from the point to the end of the bits.
    UINT BytesFrom(int x, int y) const {
        const std::size_t total = static_cast<std::size_t>(Width()) * (rcScreen.bottom - rcScreen.top);
        return static_cast<UINT>((total - static_cast<std::size_t>(At(x, y) - pBits)) * sizeof(std::uint32_t));
    }
    UINT Stride() const { return static_cast<UINT>(Width() * sizeof(std::uint32_t)); }
};

// The whole file in memory, if it is a file on a disk of at least one byte
// and at most kMostWallpaperBytes: no directory, pipe or device.
bool ReadWallpaperFile(const std::wstring& strPath, std::vector<BYTE>& bytes) {
    const HANDLE hFile =
        CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    bool bRead = false;
    LARGE_INTEGER size = {};
    if (GetFileType(hFile) == FILE_TYPE_DISK && GetFileSizeEx(hFile, &size) && size.QuadPart > 0 &&
        size.QuadPart <= kMostWallpaperBytes) {
        try {
            bytes.resize(static_cast<std::size_t>(size.QuadPart));
            DWORD dwDone = 0;
            bRead = ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &dwDone, nullptr) &&
                    dwDone == bytes.size();
        } catch (const std::bad_alloc&) {
            bRead = false;
        }
    }
    CloseHandle(hFile);
    return bRead;
}

// A decoded picture, ready to be copied from: its first frame in 32-bit
// pixels, whatever the format.
class CWallpaperSource {
public:
    // False for a file that is not a picture the codecs take whole, or that is
    // larger than the bounds.
    bool Open(IWICImagingFactory* pFactory, const std::wstring& strPath) {
        if (!ReadWallpaperFile(strPath, m_bytes)) return false;
        CComRef<IWICBitmapDecoder> pDecoder;
        CComRef<IWICBitmapFrameDecode> pFrame;
        if (FAILED(pFactory->CreateStream(&m_pStream)) ||
            FAILED(m_pStream->InitializeFromMemory(m_bytes.data(), static_cast<DWORD>(m_bytes.size()))) ||
            FAILED(pFactory->CreateDecoderFromStream(m_pStream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                                     &pDecoder)) ||
            FAILED(pDecoder->GetFrame(0, &pFrame)) || FAILED(pFrame->GetSize(&m_nWidth, &m_nHeight)))
            return false;
        if (m_nWidth < 1 || m_nHeight < 1 || static_cast<long long>(m_nWidth) * m_nHeight > kMostWallpaperPixels)
            return false;
        return SUCCEEDED(pFactory->CreateFormatConverter(&m_pConverter)) &&
               SUCCEEDED(m_pConverter->Initialize(pFrame.Get(), GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone,
                                                  nullptr, 0.0, WICBitmapPaletteTypeCustom));
    }
    int Width() const { return static_cast<int>(m_nWidth); }
    int Height() const { return static_cast<int>(m_nHeight); }
    IWICBitmapSource* Pixels() const { return m_pConverter.Get(); }

private:
    std::vector<BYTE> m_bytes;  // the file, which the stream reads from
    CComRef<IWICStream> m_pStream;
    CComRef<IWICFormatConverter> m_pConverter;
    UINT m_nWidth = 0;
    UINT m_nHeight = 0;
};

// Copies the source's rectangle (left, top in its own coordinates) of the
// size of rcTo onto the bits at rcTo.
bool CopyOnto(IWICBitmapSource* pSource, int left, int top, const PixelRect& rcTo, const CPictureBits& bits) {
    const WICRect from = {left, top, rcTo.right - rcTo.left, rcTo.bottom - rcTo.top};
    return SUCCEEDED(pSource->CopyPixels(&from, bits.Stride(), bits.BytesFrom(rcTo.left, rcTo.top),
                                         reinterpret_cast<BYTE*>(bits.At(rcTo.left, rcTo.top))));
}

// Tiles from rcTile's corner on, over rcShown.
bool DrawTiles(const CWallpaperSource& picture, const PixelRect& rcTile, const PixelRect& rcShown,
               const CPictureBits& bits) {
    const int w = picture.Width();
    const int h = picture.Height();
    const long long shownPixels = static_cast<long long>(rcShown.right - rcShown.left) * (rcShown.bottom - rcShown.top);
    if (static_cast<long long>(w) * h > shownPixels) {
        // Few tiles, each larger than the area or about it: each copied where it shows.
        const int firstColumn = rcShown.left - Wrap(rcShown.left - rcTile.left, w);
        const int firstRow = rcShown.top - Wrap(rcShown.top - rcTile.top, h);
        for (long long ty = firstRow; ty < rcShown.bottom; ty += h)
            for (long long tx = firstColumn; tx < rcShown.right; tx += w) {
                const PixelRect tile = {static_cast<int>(tx), static_cast<int>(ty), static_cast<int>(tx + w),
                                        static_cast<int>(ty + h)};
                const PixelRect part = Intersect(tile, rcShown);
                if (!IsEmpty(part) &&
                    !CopyOnto(picture.Pixels(), part.left - tile.left, part.top - tile.top, part, bits))
                    return false;
            }
        return true;
    }
    // Many small tiles: the picture once in memory, repeated from there.
    std::vector<std::uint32_t> tile;
    try {
        tile.resize(static_cast<std::size_t>(w) * h);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const WICRect all = {0, 0, w, h};
    if (FAILED(picture.Pixels()->CopyPixels(&all, static_cast<UINT>(w * sizeof(std::uint32_t)),
                                            static_cast<UINT>(tile.size() * sizeof(std::uint32_t)),
                                            reinterpret_cast<BYTE*>(tile.data()))))
        return false;
    for (int y = rcShown.top; y < rcShown.bottom; ++y) {
        const std::uint32_t* pRow = tile.data() + static_cast<std::size_t>(Wrap(y - rcTile.top, h)) * w;
        std::uint32_t* pOut = bits.At(rcShown.left, y);
        int tx = Wrap(rcShown.left - rcTile.left, w);
        for (int x = rcShown.left; x < rcShown.right; ++x) {
            *pOut++ = pRow[tx];
            if (++tx == w) tx = 0;
        }
    }
    return true;
}

// One monitor's picture over its part of the bits, rcShown; false where the
// picture cannot be had whole.
bool DrawMonitorPicture(IWICImagingFactory* pFactory, const CMonitorWallpaper& monitor, const PixelRect& rcDesktop,
                        const PixelRect& rcShown, const CPictureBits& bits) {
    CWallpaperSource picture;
    if (!picture.Open(pFactory, monitor.m_strPath)) return false;
    const PixelRect place =
        PlaceWallpaper(monitor.m_style, picture.Width(), picture.Height(), FromRect(monitor.m_rcMonitor), rcDesktop);
    if (monitor.m_style == WallpaperStyle::Tile) return DrawTiles(picture, place, rcShown, bits);

    const int placeWidth = place.right - place.left;
    const int placeHeight = place.bottom - place.top;
    if (placeWidth > kMostScaledSide || placeHeight > kMostScaledSide) return false;
    const PixelRect part = Intersect(place, rcShown);
    if (IsEmpty(part)) return true;
    IWICBitmapSource* pSource = picture.Pixels();
    CComRef<IWICBitmapScaler> pScaler;
    if (placeWidth != picture.Width() || placeHeight != picture.Height()) {
        if (FAILED(pFactory->CreateBitmapScaler(&pScaler)) ||
            FAILED(pScaler->Initialize(pSource, static_cast<UINT>(placeWidth), static_cast<UINT>(placeHeight),
                                       WICBitmapInterpolationModeFant)))
            return false;
        pSource = pScaler.Get();
    }
    return CopyOnto(pSource, part.left - place.left, part.top - place.top, part, bits);
}

// What a thread of its own reads and draws; shared with the waiting thread
// until both are done with it.
struct CWallpaperJob {
    LONG nRefs = 2;
    WallpaperReader readWallpaper;
    int x = 0, y = 0, nWidth = 0, nHeight = 0;
    COLORREF crBackground = 0;
    std::vector<std::uint32_t> pixels;
    WallpaperDrawing result = WallpaperDrawing::NoPicture;

    void Release() {
        if (InterlockedDecrement(&nRefs) == 0) delete this;
    }
};

DWORD WINAPI DrawWallpaperJob(void* pParam) {
    auto* pJob = static_cast<CWallpaperJob*>(pParam);
    try {
        const CComApartment apartment;
        const CDesktopWallpaper wallpaper = pJob->readWallpaper();
        if (wallpaper.HasPicture()) {
            pJob->pixels.resize(static_cast<std::size_t>(pJob->nWidth) * pJob->nHeight);
            DrawDesktopWallpaper(pJob->pixels.data(), pJob->x, pJob->y, pJob->nWidth, pJob->nHeight, wallpaper,
                                 pJob->crBackground);
            pJob->result = WallpaperDrawing::Drawn;
        }
    } catch (...) {
        // No memory, or a reader that failed: no picture.
        pJob->result = WallpaperDrawing::NoPicture;
    }
    pJob->Release();
    return 0;
}

}  // namespace

void DrawDesktopWallpaper(std::uint32_t* pBits, int x, int y, int nWidth, int nHeight,
                          const CDesktopWallpaper& wallpaper, COLORREF crBackground) {
    if (!pBits || nWidth <= 0 || nHeight <= 0) return;
    CBitmapSurface surface(pBits, nWidth, nHeight, nWidth);
    surface.FillRect(0, 0, nWidth, nHeight, crBackground);
    const CPictureBits bits = {pBits, {x, y, x + nWidth, y + nHeight}};

    PixelRect rcDesktop = {0, 0, 0, 0};
    bool bFirst = true;
    for (const CMonitorWallpaper& monitor : wallpaper.m_aMonitors) {
        const PixelRect r = FromRect(monitor.m_rcMonitor);
        if (IsEmpty(r)) continue;
        rcDesktop = bFirst ? r
                           : PixelRect{std::min(rcDesktop.left, r.left), std::min(rcDesktop.top, r.top),
                                       std::max(rcDesktop.right, r.right), std::max(rcDesktop.bottom, r.bottom)};
        bFirst = false;
    }
    CComRef<IWICImagingFactory> pFactory;
    if (!wallpaper.HasPicture() || FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                                           IID_IWICImagingFactory, pFactory.AsOut())))
        return;
    for (const CMonitorWallpaper& monitor : wallpaper.m_aMonitors) {
        const PixelRect rcShown = Intersect(FromRect(monitor.m_rcMonitor), bits.rcScreen);
        if (IsEmpty(rcShown) || monitor.m_strPath.empty()) continue;
        if (!DrawMonitorPicture(pFactory.Get(), monitor, rcDesktop, rcShown, bits)) {
            // Nothing of a picture that could not be read whole.
            surface.FillRect(rcShown.left - x, rcShown.top - y, rcShown.right - x, rcShown.bottom - y, crBackground);
            continue;
        }
        // The codecs leave the top byte opaque; the scene's pixels keep it 0.
        for (int py = rcShown.top; py < rcShown.bottom; ++py) {
            std::uint32_t* pRow = bits.At(rcShown.left, py);
            for (int px = 0; px < rcShown.right - rcShown.left; ++px) pRow[px] &= 0x00FFFFFF;
        }
    }
}

WallpaperDrawing DrawWallpaperWithin(std::uint32_t* pBits, int x, int y, int nWidth, int nHeight,
                                     const WallpaperReader& readWallpaper, COLORREF crBackground, DWORD dwMaxWait) {
    if (!pBits || nWidth <= 0 || nHeight <= 0 || !readWallpaper) return WallpaperDrawing::NoPicture;
    CWallpaperJob* pJob = nullptr;
    try {
        pJob = new CWallpaperJob;
        pJob->readWallpaper = readWallpaper;
    } catch (...) {
        delete pJob;
        return WallpaperDrawing::NoPicture;
    }
    pJob->x = x;
    pJob->y = y;
    pJob->nWidth = nWidth;
    pJob->nHeight = nHeight;
    pJob->crBackground = crBackground;
    const HANDLE hThread = CreateThread(nullptr, 0, DrawWallpaperJob, pJob, 0, nullptr);
    if (!hThread) {
        delete pJob;
        return WallpaperDrawing::NoPicture;
    }
    WallpaperDrawing result = WallpaperDrawing::TimedOut;
    if (WaitForSingleObject(hThread, dwMaxWait) == WAIT_OBJECT_0) {
        result = pJob->result;
        if (result == WallpaperDrawing::Drawn) std::copy(pJob->pixels.begin(), pJob->pixels.end(), pBits);
    }
    CloseHandle(hThread);
    pJob->Release();
    return result;
}
