// The desktop's wallpaper drawn as the scene's picture: each style on two
// monitors of other proportions, every format the codecs take, the files
// that must leave the background colour, and where the picture comes from
// on each desktop. Pictures are written for each test with the platform's
// own encoders, into a folder of the test's.
#include <windows.h>
#include <wincodec.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "window/DesktopWallpaper.h"
#include "window/SceneBitmap.h"
#include "window/WallpaperPicture.h"
#include "winlib/ComPtr.h"

namespace {

constexpr COLORREF kBackground = RGB(0x20, 0x40, 0x80);
// The picture's four quarters, none of them the background.
constexpr COLORREF kTopLeft = RGB(0xE0, 0x10, 0x10);
constexpr COLORREF kTopRight = RGB(0x10, 0xC0, 0x10);
constexpr COLORREF kBottomLeft = RGB(0xF0, 0xF0, 0x30);
constexpr COLORREF kBottomRight = RGB(0xFF, 0xFF, 0xFF);

COLORREF Quarter(bool bRight, bool bBottom) {
    return bBottom ? (bRight ? kBottomRight : kBottomLeft) : (bRight ? kTopRight : kTopLeft);
}

// 0x00RRGGBB, as a 32-bit bitmap holds a colour.
std::uint32_t BitmapPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

using Painter = std::function<COLORREF(int x, int y)>;

// Writes a picture with the platform's encoder of this container format.
bool WritePicture(const std::wstring& strPath, const GUID& container, int nWidth, int nHeight, const Painter& paint) {
    CComRef<IWICImagingFactory> pFactory;
    CComRef<IWICStream> pStream;
    CComRef<IWICBitmapEncoder> pEncoder;
    CComRef<IWICBitmapFrameEncode> pFrame;
    CComRef<IPropertyBag2> pOptions;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                pFactory.AsOut())) ||
        FAILED(pFactory->CreateStream(&pStream)) ||
        FAILED(pStream->InitializeFromFilename(strPath.c_str(), GENERIC_WRITE)) ||
        FAILED(pFactory->CreateEncoder(container, nullptr, &pEncoder)) ||
        FAILED(pEncoder->Initialize(pStream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(pEncoder->CreateNewFrame(&pFrame, &pOptions)) || FAILED(pFrame->Initialize(pOptions.Get())) ||
        FAILED(pFrame->SetSize(nWidth, nHeight)))
        return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(pFrame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) return false;
    const UINT stride = (static_cast<UINT>(nWidth) * 3 + 3) & ~3u;
    std::vector<BYTE> rows(static_cast<std::size_t>(stride) * nHeight);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            const COLORREF c = paint(x, y);
            BYTE* p = &rows[static_cast<std::size_t>(y) * stride + x * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    return SUCCEEDED(pFrame->WritePixels(nHeight, stride, static_cast<UINT>(rows.size()), rows.data())) &&
           SUCCEEDED(pFrame->Commit()) && SUCCEEDED(pEncoder->Commit());
}

bool WriteBytes(const std::wstring& strPath, const std::vector<BYTE>& bytes) {
    const HANDLE hFile = CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    DWORD dwDone = 0;
    const bool bWritten =
        bytes.empty() ||
        (WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &dwDone, nullptr) && dwDone == bytes.size());
    CloseHandle(hFile);
    return bWritten;
}

std::vector<BYTE> ReadBytes(const std::wstring& strPath) {
    std::vector<BYTE> bytes;
    const HANDLE hFile =
        CreateFileW(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(hFile, nullptr));
    DWORD dwDone = 0;
    if (!ReadFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &dwDone, nullptr)) dwDone = 0;
    bytes.resize(dwDone);
    CloseHandle(hFile);
    return bytes;
}

void PutLittleEndian(std::vector<BYTE>& bytes, std::size_t at, std::uint32_t value, int nBytes) {
    for (int i = 0; i < nBytes; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}

// A bitmap file's headers for a 1-bit picture of this size, and its rows
// (padded to 4 bytes) if bRows: a real picture of few bytes a pixel.
std::vector<BYTE> OneBitBitmap(int nWidth, int nHeight, bool bRows) {
    const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(nWidth) + 31) / 32) * 4;
    const std::uint32_t headers = 14 + 40 + 8;
    std::vector<BYTE> bytes(headers + (bRows ? static_cast<std::size_t>(rowBytes) * nHeight : 0));
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittleEndian(bytes, 2, static_cast<std::uint32_t>(headers + static_cast<std::size_t>(rowBytes) * nHeight), 4);
    PutLittleEndian(bytes, 10, headers, 4);
    PutLittleEndian(bytes, 14, 40, 4);
    PutLittleEndian(bytes, 18, static_cast<std::uint32_t>(nWidth), 4);
    PutLittleEndian(bytes, 22, static_cast<std::uint32_t>(nHeight), 4);
    PutLittleEndian(bytes, 26, 1, 2);  // planes
    PutLittleEndian(bytes, 28, 1, 2);  // bits a pixel
    PutLittleEndian(bytes, 46, 2, 4);  // colours used
    // Both palette entries white.
    for (int i = 54; i < 54 + 8; ++i) bytes[i] = (i % 4 == 1) ? 0 : 0xFF;
    return bytes;
}

// A folder of this test's own under the system's temporary folder, removed
// with what is in it when the test ends.
class CTestFolder {
public:
    CTestFolder() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        m_strPath = std::wstring(temp) + L"tavrin-wallpaper-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_strPath.c_str(), nullptr);
    }
    ~CTestFolder() {
        for (const std::wstring& strFile : m_files) {
            if (!DeleteFileW(strFile.c_str())) RemoveDirectoryW(strFile.c_str());
        }
        RemoveDirectoryW(m_strPath.c_str());
    }
    // A path in the folder, removed at the end.
    std::wstring File(const std::wstring& strName) {
        m_files.push_back(m_strPath + L"\\" + strName);
        return m_files.back();
    }

private:
    std::wstring m_strPath;
    std::vector<std::wstring> m_files;
};

class WallpaperTest : public WindowTest {
protected:
    // The picture of the quarters, 40 x 20 as PNG.
    std::wstring Quarters() {
        const std::wstring strPath = m_folder.File(L"quarters.png");
        if (!m_bQuarters)
            m_bQuarters = WritePicture(strPath, GUID_ContainerFormatPng, 40, 20,
                                       [](int x, int y) { return Quarter(x >= 20, y >= 10); });
        EXPECT_TRUE(m_bQuarters);
        return strPath;
    }

    CComApartment m_apartment;
    CTestFolder m_folder;
    bool m_bQuarters = false;
};

CMonitorWallpaper Monitor(const RECT& rect, const std::wstring& strPath, WallpaperStyle style) {
    CMonitorWallpaper monitor;
    monitor.m_rcMonitor = rect;
    monitor.m_strPath = strPath;
    monitor.m_style = style;
    return monitor;
}

// Two monitors of other proportions than the 2:1 picture's: a square one
// and a wider one beside it, lower down. Around them 260 x 100.
constexpr RECT kSquare = {0, 0, 100, 100};
constexpr RECT kWide = {100, 20, 260, 80};

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The test's own model of a placed picture of the quarters: what shows at
// (x, y) of a monitor whose picture covers `placed`, scaled; nullopt-like
// -1 where the point is too near a quarter's edge for a scaled picture to
// say (a smooth scaler mixes the colours there).
long long ExpectedScaled(const RECT& placed, int x, int y) {
    if (!Inside(placed, x, y)) return BitmapPixel(kBackground);
    const long long midX2 = static_cast<long long>(placed.left) + placed.right;  // twice the middle
    const long long midY2 = static_cast<long long>(placed.top) + placed.bottom;
    const long long px2 = 2LL * x + 1;
    const long long py2 = 2LL * y + 1;
    if (std::llabs(px2 - midX2) < 4 || std::llabs(py2 - midY2) < 4) return -1;
    return BitmapPixel(Quarter(px2 > midX2, py2 > midY2));
}

// Tiles of 40 x 20 from the top left of both monitors together, (0, 0).
long long ExpectedTile(int x, int y) { return BitmapPixel(Quarter(x % 40 >= 20, y % 20 >= 10)); }

struct StyleCase {
    const char* name;
    WallpaperStyle style;
    RECT squarePlaced;  // where the picture lies for each monitor, worked out by hand
    RECT widePlaced;
};

// Each style over both monitors, and each monitor's own window alone, as the
// saver draws them: where the picture lies on each monitor and what each
// quarter shows; outside both monitors, and around a picture that does not
// cover its monitor, the background colour.
TEST_F(WallpaperTest, EachStyleLaysThePictureOutOnEachMonitor) {
    const std::wstring strPicture = Quarters();
    const StyleCase kCases[] = {
        // (100 - 40) / 2, (100 - 20) / 2; 100 + (160 - 40) / 2, 20 + (60 - 20) / 2.
        {"centre", WallpaperStyle::Center, {30, 40, 70, 60}, {160, 40, 200, 60}},
        {"stretch", WallpaperStyle::Stretch, kSquare, kWide},
        // 100 x 50 in the middle; 120 x 60 in the middle.
        {"fit", WallpaperStyle::Fit, {0, 25, 100, 75}, {120, 20, 240, 80}},
        // 200 x 100 in the middle, cut; 160 x 80 in the middle, cut.
        {"fill", WallpaperStyle::Fill, {-50, 0, 150, 100}, {100, 10, 260, 90}},
        // 260 x 130 over both, in the middle of the 260 x 100 around them.
        {"span", WallpaperStyle::Span, {0, -15, 260, 115}, {0, -15, 260, 115}},
        {"tile", WallpaperStyle::Tile, {}, {}},
    };
    const RECT kTargets[] = {{0, 0, 260, 100}, kSquare, kWide};
    for (const StyleCase& c : kCases) {
        CDesktopWallpaper wallpaper;
        wallpaper.m_aMonitors = {Monitor(kSquare, strPicture, c.style), Monitor(kWide, strPicture, c.style)};
        for (const RECT& target : kTargets) {
            SCOPED_TRACE(testing::Message() << c.name << " drawn for (" << target.left << ", " << target.top << ")-("
                                            << target.right << ", " << target.bottom << ")");
            const int width = target.right - target.left;
            const int height = target.bottom - target.top;
            std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * height, 0xDEADBEEF);
            DrawDesktopWallpaper(bits.data(), target.left, target.top, width, height, wallpaper, kBackground);
            int mismatches = 0;
            for (int y = target.top; y < target.bottom; ++y)
                for (int x = target.left; x < target.right; ++x) {
                    long long expected = BitmapPixel(kBackground);
                    const bool bTile = c.style == WallpaperStyle::Tile;
                    if (Inside(kSquare, x, y))
                        expected = bTile ? ExpectedTile(x, y) : ExpectedScaled(c.squarePlaced, x, y);
                    else if (Inside(kWide, x, y))
                        expected = bTile ? ExpectedTile(x, y) : ExpectedScaled(c.widePlaced, x, y);
                    const std::uint32_t shown =
                        bits[static_cast<std::size_t>(y - target.top) * width + x - target.left];
                    if (expected >= 0 && shown != expected && mismatches++ == 0)
                        ADD_FAILURE() << "at " << x << ", " << y << ": 0x" << std::hex << shown << " for 0x"
                                      << expected;
                }
            EXPECT_EQ(0, mismatches);
        }
    }
}

// Tiles larger than the monitor's part are copied one by one where they
// show, and still line up from the top left of both monitors: on the wide
// monitor the first tile's right part, then the second tile's left part.
TEST_F(WallpaperTest, TilesLargerThanTheMonitorLineUpAcrossMonitors) {
    const std::wstring strPath = m_folder.File(L"large-quarters.png");
    ASSERT_TRUE(WritePicture(strPath, GUID_ContainerFormatPng, 200, 120,
                             [](int x, int y) { return Quarter(x >= 100, y >= 60); }));
    CDesktopWallpaper wallpaper;
    wallpaper.m_aMonitors = {Monitor(kSquare, strPath, WallpaperStyle::Tile),
                             Monitor(kWide, strPath, WallpaperStyle::Tile)};
    for (const RECT& target : {RECT{0, 0, 260, 100}, kWide}) {
        SCOPED_TRACE(testing::Message() << "drawn for (" << target.left << ", " << target.top << ")");
        const int width = target.right - target.left;
        std::vector<std::uint32_t> bits(static_cast<std::size_t>(width) * (target.bottom - target.top));
        DrawDesktopWallpaper(bits.data(), target.left, target.top, width, target.bottom - target.top, wallpaper,
                             kBackground);
        int mismatches = 0;
        for (int y = target.top; y < target.bottom; ++y)
            for (int x = target.left; x < target.right; ++x) {
                const bool bOnMonitor = Inside(kSquare, x, y) || Inside(kWide, x, y);
                const std::uint32_t expected =
                    bOnMonitor ? BitmapPixel(Quarter(x % 200 >= 100, y % 120 >= 60)) : BitmapPixel(kBackground);
                if (bits[static_cast<std::size_t>(y - target.top) * width + x - target.left] != expected &&
                    mismatches++ == 0)
                    ADD_FAILURE() << "first difference at " << x << ", " << y;
            }
        EXPECT_EQ(0, mismatches);
    }
}

// Each monitor shows its own picture in its own way; one without a picture
// shows the colour.
TEST_F(WallpaperTest, EachMonitorShowsItsOwnPicture) {
    const std::wstring strRed = m_folder.File(L"red.png");
    ASSERT_TRUE(WritePicture(strRed, GUID_ContainerFormatPng, 8, 8, [](int, int) { return kTopLeft; }));
    CDesktopWallpaper wallpaper;
    wallpaper.m_aMonitors = {Monitor(kSquare, Quarters(), WallpaperStyle::Stretch),
                             Monitor(kWide, strRed, WallpaperStyle::Center),
                             Monitor({260, 0, 300, 100}, L"", WallpaperStyle::Fill)};
    std::vector<std::uint32_t> bits(300 * 100);
    DrawDesktopWallpaper(bits.data(), 0, 0, 300, 100, wallpaper, kBackground);
    const auto at = [&](int x, int y) { return bits[static_cast<std::size_t>(y) * 300 + x]; };
    EXPECT_EQ(BitmapPixel(kTopLeft), at(10, 10));
    EXPECT_EQ(BitmapPixel(kBottomRight), at(90, 90));
    // 8 x 8 in the middle of 160 x 60: (176, 46)-(184, 54).
    EXPECT_EQ(BitmapPixel(kTopLeft), at(176, 46));
    EXPECT_EQ(BitmapPixel(kTopLeft), at(183, 53));
    EXPECT_EQ(BitmapPixel(kBackground), at(175, 46));
    EXPECT_EQ(BitmapPixel(kBackground), at(184, 53));
    EXPECT_EQ(BitmapPixel(kBackground), at(280, 50));
}

// Every format the codecs take, found by what the file holds: a name
// without an extension, as Windows' own copy of the wallpaper has, or with
// the wrong one, is read the same.
TEST_F(WallpaperTest, EveryFormatOfTheCodecsIsRead) {
    struct FormatCase {
        const char* name;
        const wchar_t* file;
        GUID container;
        int tolerance;  // per channel: JPEG is not exact
    };
    const FormatCase kCases[] = {
        {"PNG", L"picture.png", GUID_ContainerFormatPng, 0},
        {"JPEG", L"picture.jpg", GUID_ContainerFormatJpeg, 6},
        {"BMP", L"picture.bmp", GUID_ContainerFormatBmp, 0},
        {"TIFF", L"picture.tif", GUID_ContainerFormatTiff, 0},
        {"JPEG without an extension", L"TranscodedWallpaper", GUID_ContainerFormatJpeg, 6},
        {"PNG named .jpg", L"named-wrong.jpg", GUID_ContainerFormatPng, 0},
    };
    constexpr COLORREF kColour = RGB(0xC0, 0x60, 0x30);
    for (const FormatCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::wstring strPath = m_folder.File(c.file);
        ASSERT_TRUE(WritePicture(strPath, c.container, 64, 32, [](int, int) { return kColour; }));
        CDesktopWallpaper wallpaper;
        wallpaper.m_aMonitors = {Monitor(kSquare, strPath, WallpaperStyle::Stretch)};
        std::vector<std::uint32_t> bits(100 * 100);
        DrawDesktopWallpaper(bits.data(), 0, 0, 100, 100, wallpaper, kBackground);
        for (const std::uint32_t pixel : {bits[0], bits[50 * 100 + 50], bits.back()}) {
            EXPECT_EQ(0u, pixel >> 24);
            EXPECT_NEAR(GetRValue(kColour), (pixel >> 16) & 0xFF, c.tolerance);
            EXPECT_NEAR(GetGValue(kColour), (pixel >> 8) & 0xFF, c.tolerance);
            EXPECT_NEAR(GetBValue(kColour), pixel & 0xFF, c.tolerance);
        }
    }
}

// A file that cannot be read whole leaves its monitor the background
// colour, nothing of it shown; the other monitor keeps its picture. The
// whole files beside them show that the bad ones are what fails.
TEST_F(WallpaperTest, AFileThatCannotBeReadWholeLeavesTheColour) {
    const std::wstring strJpeg = m_folder.File(L"whole.jpg");
    const std::wstring strPng = m_folder.File(L"whole.png");
    const auto gradient = [](int x, int y) { return RGB(x * 3, y * 5, 0x80); };
    ASSERT_TRUE(WritePicture(strJpeg, GUID_ContainerFormatJpeg, 80, 48, gradient));
    ASSERT_TRUE(WritePicture(strPng, GUID_ContainerFormatPng, 80, 48, gradient));
    const std::vector<BYTE> jpeg = ReadBytes(strJpeg);
    const std::vector<BYTE> png = ReadBytes(strPng);
    ASSERT_GT(jpeg.size(), 200u);
    ASSERT_GT(png.size(), 100u);

    struct BadCase {
        const char* name;
        std::wstring path;
        std::vector<BYTE> bytes;
        bool bWrite;  // false: the path is left as it is
        bool bShown;  // the picture is expected to show
    };
    const std::wstring strDirectory = m_folder.File(L"a-folder.png");
    ASSERT_TRUE(CreateDirectoryW(strDirectory.c_str(), nullptr));
    std::vector<BadCase> cases = {
        {"a whole JPEG", strJpeg, {}, false, true},
        {"a whole PNG", strPng, {}, false, true},
        {"missing", m_folder.File(L"missing.jpg"), {}, false, false},
        {"empty", m_folder.File(L"empty.png"), {}, true, false},
        {"a JPEG cut in its data", m_folder.File(L"cut.jpg"),
         std::vector<BYTE>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), true, false},
        {"a JPEG cut in its headers", m_folder.File(L"cut-headers.jpg"),
         std::vector<BYTE>(jpeg.begin(), jpeg.begin() + 100), true, false},
        {"a PNG cut in its data", m_folder.File(L"cut.png"),
         std::vector<BYTE>(png.begin(), png.begin() + png.size() - 20), true, false},
        {"a bitmap whose header claims 100000 x 100000", m_folder.File(L"huge-header.bmp"),
         OneBitBitmap(100000, 100000, false), true, false},
        // A real picture of 49 million pixels in 6 MB: decoded, it would take
        // 196 MB.
        {"a bitmap of 7000 x 7000", m_folder.File(L"huge.bmp"), OneBitBitmap(7000, 7000, true), true, false},
        {"garbage", m_folder.File(L"garbage.jpg"), std::vector<BYTE>(3000, 0x5A), true, false},
        {"a folder", strDirectory, {}, false, false},
        {"a device", L"\\\\.\\NUL", {}, false, false},
        {"a path of nothing but a name", L"no such picture", {}, false, false},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bWrite) {
            ASSERT_TRUE(WriteBytes(c.path, c.bytes));
        }
        CDesktopWallpaper wallpaper;
        wallpaper.m_aMonitors = {Monitor(kSquare, c.path, WallpaperStyle::Stretch),
                                 Monitor(kWide, Quarters(), WallpaperStyle::Stretch)};
        std::vector<std::uint32_t> bits(260 * 100, 0xDEADBEEF);
        DrawDesktopWallpaper(bits.data(), 0, 0, 260, 100, wallpaper, kBackground);
        int background = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (bits[static_cast<std::size_t>(y) * 260 + x] == BitmapPixel(kBackground)) ++background;
        EXPECT_EQ(c.bShown ? 0 : 100 * 100, background);
        EXPECT_EQ(BitmapPixel(kTopLeft), bits[30 * 260 + 110]);
        EXPECT_EQ(BitmapPixel(kBottomRight), bits[75 * 260 + 250]);
    }
}

// The scene's picture on each desktop: the screen where it shows the
// user's desktop, else the wallpaper; the colour where there is none.
class SceneDesktopTest : public WallpaperTest {
protected:
    static CDesktopView View(const wchar_t* pszDesktop, WallpaperReader read) {
        CDesktopView view;
        view.m_strDesktop = pszDesktop;
        view.m_readWallpaper = std::move(read);
        view.m_crBackground = kBackground;
        view.m_dwMaxWait = 30000;
        return view;
    }
    // The wallpaper of the quarters stretched over a monitor of rect.
    WallpaperReader Stretched(const RECT& rect) {
        CDesktopWallpaper wallpaper;
        wallpaper.m_aMonitors = {Monitor(rect, Quarters(), WallpaperStyle::Stretch)};
        return [wallpaper] { return wallpaper; };
    }
    static WallpaperReader NoWallpaper(const RECT& rect) {
        CDesktopWallpaper wallpaper;
        wallpaper.m_aMonitors = {Monitor(rect, L"", WallpaperStyle::Fill)};
        return [wallpaper] { return wallpaper; };
    }
    static COLORREF PixelOf(const CSceneBitmap& bitmap, int x, int y) { return bitmap.Surface().GetPixel(x, y); }
};

COLORREF Plain(int, int) { return RGB(0x33, 0x66, 0x99); }

TEST_F(SceneDesktopTest, EachDesktopGivesItsPicture) {
    const RECT rect = MakeRect(0, 0, 200, 100);
    struct DesktopCase {
        const char* name;
        const wchar_t* desktop;
        CPictureWnd::Painter screen;  // what the screen shows there
        bool bWallpaper;              // the user has one
        ScenePicture expectedFrom;
        COLORREF topLeft, bottomRight;  // expected at (20, 20) and (180, 80)
    };
    const DesktopCase kCases[] = {
        {"the interactive desktop", L"Default", Pattern, true, ScenePicture::Screen, Pattern(20, 20), Pattern(180, 80)},
        {"its name in other case", L"DEFAULT", Pattern, true, ScenePicture::Screen, Pattern(20, 20), Pattern(180, 80)},
        {"the interactive desktop shown one colour", L"Default", Plain, true, ScenePicture::Wallpaper, kTopLeft,
         kBottomRight},
        {"the interactive desktop, one colour, no wallpaper", L"Default", Plain, false, ScenePicture::Screen,
         Plain(0, 0), Plain(0, 0)},
        {"the secure saver's desktop", L"Screen-saver", Pattern, true, ScenePicture::Wallpaper, kTopLeft, kBottomRight},
        {"the secure saver's desktop, no wallpaper", L"Screen-saver", Pattern, false, ScenePicture::Wallpaper,
         kBackground, kBackground},
        {"a desktop of no name", L"", Pattern, true, ScenePicture::Wallpaper, kTopLeft, kBottomRight},
    };
    for (const DesktopCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CPictureWnd picture(rect, c.screen);
        PumpMessages(20);
        CSceneBitmap bitmap;
        ASSERT_TRUE(bitmap.Create(200, 100));
        EXPECT_EQ(c.expectedFrom,
                  bitmap.CaptureDesktop(0, 0, View(c.desktop, c.bWallpaper ? Stretched(rect) : NoWallpaper(rect))));
        EXPECT_EQ(c.topLeft, PixelOf(bitmap, 20, 20));
        EXPECT_EQ(c.bottomRight, PixelOf(bitmap, 180, 80));
        picture.DestroyWindow();
    }
}

// Reading or decoding that does not end in time leaves the colour, or the
// screen on the interactive desktop, and the start goes on; the reader's
// thread ends later with nothing left to write into.
TEST_F(SceneDesktopTest, AWallpaperThatTakesTooLongIsNotWaitedFor) {
    const RECT rect = MakeRect(0, 0, 200, 100);
    CPictureWnd picture(rect, Plain);
    PumpMessages(20);
    const std::shared_ptr<void> release(CreateEventW(nullptr, TRUE, FALSE, nullptr), CloseHandle);
    const auto stuck = [release, rect] {
        WaitForSingleObject(release.get(), INFINITE);
        CDesktopWallpaper wallpaper;
        wallpaper.m_aMonitors = {Monitor(rect, L"C:\\any.png", WallpaperStyle::Fill)};
        return wallpaper;
    };
    for (const wchar_t* pszDesktop : {L"Screen-saver", L"Default"}) {
        SCOPED_TRACE(testing::Message() << pszDesktop);
        CDesktopView view = View(pszDesktop, stuck);
        view.m_dwMaxWait = 100;
        auto pBitmap = std::make_unique<CSceneBitmap>();
        ASSERT_TRUE(pBitmap->Create(200, 100));
        EXPECT_EQ(pszDesktop[0] == L'S' ? ScenePicture::Wallpaper : ScenePicture::Screen,
                  pBitmap->CaptureDesktop(0, 0, view));
        const COLORREF expected = pszDesktop[0] == L'S' ? kBackground : Plain(0, 0);
        EXPECT_EQ(expected, PixelOf(*pBitmap, 20, 20));
        EXPECT_EQ(expected, PixelOf(*pBitmap, 199, 99));
        pBitmap.reset();
    }
    // The stuck threads go on, and end, after the bitmaps are gone.
    SetEvent(release.get());
    Sleep(50);
}

// A reader that fails leaves the colour; it never reaches the window.
TEST_F(SceneDesktopTest, AReaderThatFailsLeavesTheColour) {
    CSceneBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(200, 100));
    const WallpaperReader failing = []() -> CDesktopWallpaper { throw std::runtime_error("no wallpaper"); };
    EXPECT_EQ(ScenePicture::Wallpaper, bitmap.CaptureDesktop(0, 0, View(L"Screen-saver", failing)));
    EXPECT_EQ(kBackground, PixelOf(bitmap, 100, 50));
}

// The system's own view: under the test's Wine the thread is on the
// interactive desktop, with the colour of COLOR_DESKTOP.
TEST_F(SceneDesktopTest, TheSystemsViewIsTheThreadsDesktop) {
    const CDesktopView view = SystemDesktopView();
    EXPECT_TRUE(IsInteractiveDesktop(view.m_strDesktop))
        << "desktop \"" << testing::PrintToString(view.m_strDesktop) << "\"";
    EXPECT_EQ(GetSysColor(COLOR_DESKTOP), view.m_crBackground);
    EXPECT_TRUE(static_cast<bool>(view.m_readWallpaper));
    EXPECT_GE(view.m_dwMaxWait, 1000u);
}

}  // namespace

namespace {

// The desktop's style values as the test sets them, put back as they were
// (absent, in the test's prefix) when it ends.
class DesktopStyleTest : public testing::Test {
protected:
    static constexpr const wchar_t* kKey = L"Control Panel\\Desktop";
    ~DesktopStyleTest() override {
        for (const wchar_t* pszName : {L"WallpaperStyle", L"TileWallpaper"}) Remove(pszName);
    }
    static void Remove(const wchar_t* pszName) { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, pszName); }
    static void SetText(const wchar_t* pszName, const std::wstring& strValue) {
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, pszName, REG_SZ, strValue.c_str(),
                        static_cast<DWORD>((strValue.size() + 1) * sizeof(wchar_t)));
    }
    static void SetRaw(const wchar_t* pszName, DWORD dwType, const void* pData, DWORD cbData) {
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, pszName, dwType, pData, cbData);
    }
};

// Windows writes the values as text; a DWORD is read too, anything else
// counts as missing. Without the shell's wallpaper object (as under Wine)
// every monitor gets the registry's style.
TEST_F(DesktopStyleTest, TheRegistrysStyleGoesToEveryMonitor) {
    struct StyleValueCase {
        const char* name;
        std::function<void()> set;
        WallpaperStyle expected;
    };
    const DWORD six = 6;
    const BYTE ten = 10;
    const StyleValueCase kCases[] = {
        {"none", [] {}, WallpaperStyle::Center},
        {"\"10\"", [] { SetText(L"WallpaperStyle", L"10"); }, WallpaperStyle::Fill},
        {"\"22\" and \"0\"",
         [] {
             SetText(L"WallpaperStyle", L"22");
             SetText(L"TileWallpaper", L"0");
         },
         WallpaperStyle::Span},
        {"\"0\" and \"1\"",
         [] {
             SetText(L"WallpaperStyle", L"0");
             SetText(L"TileWallpaper", L"1");
         },
         WallpaperStyle::Tile},
        {"a DWORD 6", [&] { SetRaw(L"WallpaperStyle", REG_DWORD, &six, sizeof six); }, WallpaperStyle::Fit},
        {"a byte 10", [&] { SetRaw(L"WallpaperStyle", REG_BINARY, &ten, sizeof ten); }, WallpaperStyle::Center},
        {"text that is no number", [] { SetText(L"WallpaperStyle", L"fill"); }, WallpaperStyle::Center},
        {"\"2\" with text after it", [] { SetText(L"WallpaperStyle", L"2 "); }, WallpaperStyle::Stretch},
        {"text longer than any number", [] { SetText(L"WallpaperStyle", std::wstring(300, L'6')); },
         WallpaperStyle::Center},
    };
    for (const StyleValueCase& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const wchar_t* pszName : {L"WallpaperStyle", L"TileWallpaper"}) Remove(pszName);
        c.set();
        const CDesktopWallpaper wallpaper = ReadDesktopWallpaper();
        ASSERT_FALSE(wallpaper.m_aMonitors.empty());
        EXPECT_EQ(MonitorRects().size(), wallpaper.m_aMonitors.size());
        for (const CMonitorWallpaper& monitor : wallpaper.m_aMonitors) EXPECT_EQ(c.expected, monitor.m_style);
    }
}

}  // namespace
