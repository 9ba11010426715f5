// The settings dialog at the display's scale, on the screen it opens on, and
// when the scale changes under it. tests/settings/scaling-table.sh runs these
// at every scaling and screen size of its table, each on a display of its
// own: TAVRIN_SCALING ("WIDTHxHEIGHT@DPI") then says what the display must
// be, its work area leaving room for a taskbar at the bottom, and
// TAVRIN_SCALING_SHOT names a file for a screenshot of the screen with the
// dialog. Without them they run on whatever display the test has.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/SettingsTable.h"
#include "res/Resource.h"
#include "settings/SettingsDlg.h"
#include "tests/win32/Win32TestSupport.h"
#include "tools/desktop/Screenshot.h"
#include "winlib/Dc.h"
#include "winlib/DialogTemplate.h"
#include "winlib/Dpi.h"

namespace {

constexpr int kTaskbarAt100 = 48;  // the taskbar's height on Windows 11 at 100 %, in pixels
constexpr int kBannerWidth = 500;  // the banner bitmap's own size
constexpr int kBannerHeight = 250;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

std::string Describe(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Environment(const char* pszName) {
    const char* pszValue = std::getenv(pszName);
    return pszValue ? pszValue : "";
}

// The display the table asks for; nWidth 0 when it asks for none.
struct ScalingCase {
    int nWidth = 0, nHeight = 0, nDpi = 0;
};
ScalingCase GivenCase() {
    ScalingCase c;
    if (std::sscanf(Environment("TAVRIN_SCALING").c_str(), "%dx%d@%d", &c.nWidth, &c.nHeight, &c.nDpi) != 3) c = {};
    return c;
}

UINT SystemDpi() {
    const HDC hScreen = GetDC(nullptr);
    const int nDpi = GetDeviceCaps(hScreen, LOGPIXELSY);
    ReleaseDC(nullptr, hScreen);
    return static_cast<UINT>(nDpi);
}

// A font's character height (without the leading) and face, as the screen shows it.
struct FontSeen {
    int nHeight = 0;
    std::wstring face;
};
FontSeen SeeFont(HFONT hFont) {
    const HDC hScreen = GetDC(nullptr);
    const HGDIOBJ hOld = SelectObject(hScreen, hFont);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(hScreen, &metrics);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(hScreen, LF_FACESIZE, face);
    SelectObject(hScreen, hOld);
    ReleaseDC(nullptr, hScreen);
    return {metrics.tmHeight - metrics.tmInternalLeading, face};
}

// A bitmap's pixels as 0x00RRGGBB, rows top-down.
std::vector<DWORD> PixelsOf(HBITMAP hBitmap, SIZE& size) {
    BITMAP bitmap = {};
    GetObjectW(hBitmap, sizeof bitmap, &bitmap);
    size = {bitmap.bmWidth, bitmap.bmHeight};
    BITMAPINFO info = TopDownBitmapInfo(size.cx, size.cy, 32);
    std::vector<DWORD> pixels(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
    const HDC hScreen = GetDC(nullptr);
    GetDIBits(hScreen, hBitmap, 0, static_cast<UINT>(size.cy), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, hScreen);
    for (DWORD& pixel : pixels) pixel &= 0x00FFFFFF;
    return pixels;
}

// The banner as the resource holds it.
std::vector<DWORD> ResourceBanner() {
    const auto hBitmap = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_BANNER), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    SIZE size;
    std::vector<DWORD> pixels = PixelsOf(hBitmap, size);
    DeleteObject(hBitmap);
    return pixels;
}

// What the open dialog shows, read off its windows.
struct SeenDialog {
    RECT window = {}, client = {}, work = {};
    std::vector<RECT> controls;  // the template's controls, in template order, client coordinates
    std::vector<HFONT> fonts;    // theirs
    std::vector<bool> shown;     // theirs: visible, or the placeholder under the preview
    std::vector<bool> groups;    // theirs: a group box
    RECT bannerControl = {};
    bool bBannerShown = false;
    SIZE bannerImage = {};
    std::vector<DWORD> bannerPixels;
    RECT place = {}, preview = {};  // the placeholder and the preview window
    HWND hPreview = nullptr;
};

RECT ClientRectOf(HWND hWnd, HWND hDlg) {
    RECT rect = {};
    GetWindowRect(hWnd, &rect);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SeenDialog Look(HWND hDlg, const CSettingsDlg& dlg) {
    SeenDialog seen;
    GetWindowRect(hDlg, &seen.window);
    GetClientRect(hDlg, &seen.client);
    seen.work = MonitorWorkArea(MonitorFromWindow(hDlg, MONITOR_DEFAULTTONEAREST));
    seen.hPreview = dlg.Preview().m_hWnd;
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        if (hChild == seen.hPreview) continue;
        seen.controls.push_back(ClientRectOf(hChild, hDlg));
        seen.fonts.push_back(reinterpret_cast<HFONT>(SendMessageW(hChild, WM_GETFONT, 0, 0)));
        wchar_t className[16] = {};
        GetClassNameW(hChild, className, 16);
        const LONG nStyle = GetWindowLongW(hChild, GWL_STYLE);
        seen.shown.push_back((nStyle & WS_VISIBLE) || GetDlgCtrlID(hChild) == IDC_PREVIEW_PLACE);
        seen.groups.push_back(lstrcmpiW(className, L"Button") == 0 && (nStyle & BS_TYPEMASK) == BS_GROUPBOX);
        if (lstrcmpiW(className, L"Static") == 0 && (GetWindowLongW(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
            seen.bannerControl = seen.controls.back();
            seen.bBannerShown = IsWindowVisible(hChild) != FALSE;
            const auto hImage = reinterpret_cast<HBITMAP>(SendMessageW(hChild, STM_GETIMAGE, IMAGE_BITMAP, 0));
            if (hImage) seen.bannerPixels = PixelsOf(hImage, seen.bannerImage);
        }
    }
    seen.place = ClientRectOf(GetDlgItem(hDlg, IDC_PREVIEW_PLACE), hDlg);
    seen.preview = ClientRectOf(seen.hPreview, hDlg);
    return seen;
}

// The settings dialog's template and the indices of its banner and placeholder.
struct SettingsTemplate {
    CDialogTemplate dialog;
    std::size_t nBanner = 0, nPlace = 0;
};
SettingsTemplate ReadSettingsTemplate(const CSettingsDlg& dlg) {
    SettingsTemplate t;
    EXPECT_TRUE(dlg.ReadTemplate(t.dialog));
    for (std::size_t i = 0; i < t.dialog.m_aItems.size(); ++i) {
        const CDialogItem& item = t.dialog.m_aItems[i];
        if (item.nID == IDC_PREVIEW_PLACE) t.nPlace = i;
        if (item.nID == 0xFFFF && (item.dwStyle & SS_TYPEMASK) == SS_BITMAP) t.nBanner = i;
    }
    return t;
}

// What the dialog shows at these base units is its template as the dialog
// manager lays it out (winlib's model of it, checked against the dialog
// manager in the dialog tests), or, where it had to give up height, a layout
// that keeps what the fit promises; the fit's own arithmetic is tested
// natively. Gives the height given up.
int ExpectTemplateLayout(const SeenDialog& seen, const SettingsTemplate& t, SIZE base) {
    const std::vector<CDialogItem>& items = t.dialog.m_aItems;
    EXPECT_EQ(items.size(), seen.controls.size());
    if (items.size() != seen.controls.size()) return 0;
    const SIZE client = MapDialogSize(t.dialog.m_size, base);
    EXPECT_EQ(client.cx, seen.client.right);
    const int nGiven = client.cy - seen.client.bottom;
    EXPECT_GE(nGiven, 0);

    // The banner: shown, in proportion, centred in its frame, filled by its picture.
    const RECT frame = MapDialogItem(items[t.nBanner], base);
    const RECT& banner = seen.bannerControl;
    EXPECT_TRUE(seen.bBannerShown);
    EXPECT_GE(Height(banner), Height(frame) / 4) << "a sliver of a banner";
    EXPECT_NEAR(static_cast<double>(Width(frame)) * Height(banner) / Height(frame), Width(banner), 1.0)
        << "out of proportion";
    EXPECT_NEAR((frame.left + frame.right) / 2, (banner.left + banner.right) / 2, 1) << "not centred";
    EXPECT_EQ(Width(banner), seen.bannerImage.cx) << "the picture does not fill the control";
    EXPECT_EQ(Height(banner), seen.bannerImage.cy);
    if (nGiven == 0) {
        EXPECT_TRUE(EqualRect(&frame, &banner)) << "banner " << Describe(banner);
    }

    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == t.nBanner) continue;
        SCOPED_TRACE(testing::Message() << "control " << i + 1 << " at " << Describe(seen.controls[i]));
        const RECT expected = MapDialogItem(items[i], base);
        if (nGiven == 0) {
            EXPECT_TRUE(EqualRect(&expected, &seen.controls[i])) << "not " << Describe(expected);
            continue;
        }
        // Fitted: across as the template; a shown control keeps its height,
        // lies in the client area, and keeps its order with the others.
        EXPECT_EQ(expected.left, seen.controls[i].left);
        EXPECT_EQ(expected.right, seen.controls[i].right);
        if (!seen.shown[i]) continue;
        if (!seen.groups[i] && i != t.nPlace) {
            EXPECT_EQ(Height(expected), Height(seen.controls[i]));
        }
        EXPECT_GE(seen.controls[i].top, 0);
        EXPECT_LE(seen.controls[i].bottom, seen.client.bottom);
        for (std::size_t j = 0; j < items.size(); ++j) {
            const RECT other = MapDialogItem(items[j], base);
            if (j != i && seen.shown[j] && expected.bottom <= other.top) {
                EXPECT_LE(seen.controls[i].bottom, seen.controls[j].top) << "not above control " << j + 1;
            }
        }
    }
    EXPECT_TRUE(EqualRect(&seen.place, &seen.preview))
        << "preview " << Describe(seen.preview) << ", placeholder " << Describe(seen.place);
    return nGiven;
}

// A picture stretched smoothly mixes the colours of neighbouring pixels: most
// of its pixels have colours the original never had. One stretched by
// dropping and repeating pixels has none.
double ShareOfNewColours(const std::vector<DWORD>& stretched, const std::vector<DWORD>& original) {
    const std::set<DWORD> colours(original.begin(), original.end());
    const auto fresh =
        std::count_if(stretched.begin(), stretched.end(), [&](DWORD pixel) { return colours.count(pixel) == 0; });
    return stretched.empty() ? 0 : static_cast<double>(fresh) / static_cast<double>(stretched.size());
}

// The picture beneath the dialog for a screenshot: a wallpaper over the work
// area and a dark bar where the taskbar is.
COLORREF Backdrop(const RECT& work, int x, int y) {
    if (!PtInRect(&work, {x, y})) return RGB(32, 38, 50);
    return RGB(70 + 40 * y / std::max(1, Height(work)), 96 + 40 * y / std::max(1, Height(work)), 130);
}

class SettingsScalingTest : public testing::Test {
protected:
    void SetUp() override { m_case = GivenCase(); }

    CTestApp m_app;
    ScalingCase m_case;
};

// The table's display is the one it asks for, or the rest would test another.
TEST_F(SettingsScalingTest, TheDisplayIsTheOneTheTableAsksFor) {
    if (!m_case.nWidth) GTEST_SKIP() << "no TAVRIN_SCALING";
    EXPECT_EQ(m_case.nWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(m_case.nHeight, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(static_cast<UINT>(m_case.nDpi), SystemDpi());
    EXPECT_EQ(static_cast<UINT>(m_case.nDpi), DpiOfWindow(GetDesktopWindow()));
    const RECT work = MonitorWorkArea(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
    const RECT expected = {0, 0, m_case.nWidth, m_case.nHeight - MulDiv(kTaskbarAt100, m_case.nDpi, 96)};
    EXPECT_TRUE(EqualRect(&expected, &work)) << "work area " << Describe(work);
}

TEST_F(SettingsScalingTest, TheDialogLiesInTheWorkAreaWithItsBannerAndPreviewFillingTheirPlaces) {
    const RECT monitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT work = MonitorWorkArea(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY));
    const std::string shot = Environment("TAVRIN_SCALING_SHOT");
    CPictureWnd backdrop(monitor, [&](int x, int y) { return Backdrop(work, x, y); });
    // As a new user opens it.
    CSettingsDlg dlg;
    dlg.m_nFrequency = ReadSetting(kSettingSpeed);
    dlg.m_nStarSpeed = ReadSetting(kSettingStarSpeed);
    dlg.m_nStarNumber = ReadSetting(kSettingStarNumber);
    const SettingsTemplate t = ReadSettingsTemplate(dlg);
    SeenDialog seen;
    SIZE base = {};
    FontSeen font;
    bool bShot = true;
    DoModalWithScript(dlg, [&](HWND hDlg) {
        seen = Look(hDlg, dlg);
        // The template's, in the controls' font: the dialog manager's, or
        // one of the scale's size where that is smaller.
        base = DialogBaseUnits(seen.fonts.front());
        font = SeeFont(seen.fonts.front());
        if (!shot.empty()) {
            PumpMessages(1000);  // some snow in the preview
            const std::wstring path(shot.begin(), shot.end());
            bShot = SaveScreenshot(path.c_str());
        }
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(bShot) << "no screenshot " << shot;

    EXPECT_TRUE(Inside(seen.window, seen.work))
        << "dialog " << Describe(seen.window) << ", work area " << Describe(seen.work);
    // Text of the size the scale asks: the template's points at the display's DPI.
    EXPECT_EQ(MulDiv(t.dialog.m_nPointSize, static_cast<int>(SystemDpi()), 72), font.nHeight);
    const int nGiven = ExpectTemplateLayout(seen, t, base);
    const int nTemplateHeight = Height(seen.window) + nGiven;
    if (nTemplateHeight <= Height(seen.work)) {
        // It fits: centred in the work area, as it always was.
        EXPECT_EQ(0, nGiven);
        EXPECT_NEAR((seen.work.left + seen.work.right) / 2, (seen.window.left + seen.window.right) / 2, 1);
        EXPECT_NEAR((seen.work.top + seen.work.bottom) / 2, (seen.window.top + seen.window.bottom) / 2, 1);
    } else {
        // It gave up no more than it had to.
        EXPECT_EQ(Height(seen.work), Height(seen.window));
    }
    const std::vector<DWORD> original = ResourceBanner();
    double newColours = 0;
    if (seen.bannerImage.cx == kBannerWidth && seen.bannerImage.cy == kBannerHeight) {
        EXPECT_TRUE(seen.bannerPixels == original) << "the banner's own pixels, unscaled";
    } else {
        newColours = ShareOfNewColours(seen.bannerPixels, original);
        EXPECT_GT(newColours, 0.3) << "not stretched smoothly";
    }
    const RECT frame = MapDialogItem(t.dialog.m_aItems[t.nBanner], base);
    std::ostringstream line;
    line << Width(monitor) << "x" << Height(monitor) << " at " << SystemDpi() << " dpi: work area " << Width(seen.work)
         << "x" << Height(seen.work) << ", dialog " << Width(seen.window) << "x" << Height(seen.window) << " at ("
         << seen.window.left << ", " << seen.window.top << "), banner " << seen.bannerImage.cx << "x"
         << seen.bannerImage.cy << " in its " << Width(frame) << "x" << Height(frame) << " frame";
    if (newColours > 0) line << " (" << static_cast<int>(newColours * 100) << "% new colours)";
    line << ", preview " << Width(seen.preview) << "x" << Height(seen.preview)
         << (Height(seen.place) < Height(MapDialogItem(t.dialog.m_aItems[t.nPlace], base)) ? " (shortened)" : "")
         << ", text " << font.nHeight << " px in " << std::string(font.face.begin(), font.face.end());
    std::printf("%s\n", line.str().c_str());
}

// WM_DPICHANGED cannot come from Wine, which has one scale for all monitors:
// it is sent here as Windows sends it, with the window's rectangle scaled
// about its top left as the suggestion.
TEST_F(SettingsScalingTest, AtAnotherScaleEverythingFollowsAndBackAtItsOwnItIsAsItOpened) {
    // Rising, so that each is wider than the one before.
    const UINT kScales[] = {96, 120, 144, 168, 192};
    CSettingsDlg dlg;
    const SettingsTemplate t = ReadSettingsTemplate(dlg);
    const int nPointSize = t.dialog.m_nPointSize;
    DoModalWithScript(dlg, [&](HWND hDlg) {
        const UINT nOwnDpi = DpiOfWindow(hDlg);
        const SeenDialog opened = Look(hDlg, dlg);
        int nLastWidth = 0;
        for (const UINT nDpi : kScales) {
            SCOPED_TRACE(testing::Message() << "from " << nOwnDpi << " to " << nDpi << " dpi");
            RECT suggested = opened.window;
            suggested.right = suggested.left + MulDiv(Width(opened.window), static_cast<int>(nDpi), nOwnDpi);
            suggested.bottom = suggested.top + MulDiv(Height(opened.window), static_cast<int>(nDpi), nOwnDpi);
            SendMessageW(hDlg, WM_DPICHANGED, MAKEWPARAM(nDpi, nDpi), reinterpret_cast<LPARAM>(&suggested));
            const SeenDialog moved = Look(hDlg, dlg);

            // One font, of the template's size at the new scale, on every
            // control that keeps one (scroll bars and trackbars keep none).
            LOGFONTW logFont = {};
            ASSERT_TRUE(GetObjectW(moved.fonts.front(), sizeof logFont, &logFont));
            EXPECT_EQ(-MulDiv(nPointSize, static_cast<int>(nDpi), 72), logFont.lfHeight);
            for (std::size_t i = 0; i < moved.fonts.size(); ++i)
                EXPECT_EQ(opened.fonts[i] ? moved.fonts.front() : nullptr, moved.fonts[i]) << "control " << i + 1;
            // Its text of the size that asks, and the dialog wider for it.
            EXPECT_EQ(MulDiv(nPointSize, static_cast<int>(nDpi), 72), SeeFont(moved.fonts.front()).nHeight);
            EXPECT_GT(Width(moved.window), nLastWidth);
            nLastWidth = Width(moved.window);
            // The template laid out in it, the banner stretched to its place,
            // the preview a new one over the placeholder, snowing.
            const int nGiven = ExpectTemplateLayout(moved, t, DialogBaseUnits(moved.fonts.front()));
            EXPECT_EQ(suggested.left, moved.window.left);
            EXPECT_EQ(suggested.top, moved.window.top);
            if (nGiven > 0) {
                EXPECT_LE(Height(moved.window), Height(moved.work));
            }
            EXPECT_NE(opened.hPreview, moved.hPreview);
            PumpMessages(100);
            // On a short screen at a large scale the preview may have given
            // up all its height: then there is nothing to snow on.
            if (Height(moved.place) > 0) {
                EXPECT_TRUE(dlg.Preview().Scene().Captured());
                EXPECT_EQ(Width(moved.place), dlg.Preview().Scene().Buffers().Width());
                EXPECT_EQ(Height(moved.place), dlg.Preview().Scene().Buffers().Height());
                EXPECT_GT(dlg.Preview().Scene().ActiveFlakes(), 0);
            }
        }

        // Back at its own scale, where it opened.
        RECT back = opened.window;
        SendMessageW(hDlg, WM_DPICHANGED, MAKEWPARAM(nOwnDpi, nOwnDpi), reinterpret_cast<LPARAM>(&back));
        const SeenDialog returned = Look(hDlg, dlg);
        EXPECT_TRUE(EqualRect(&opened.window, &returned.window)) << Describe(returned.window);
        EXPECT_TRUE(EqualRect(&opened.client, &returned.client)) << Describe(returned.client);
        for (std::size_t i = 0; i < opened.controls.size() && i < returned.controls.size(); ++i)
            EXPECT_TRUE(EqualRect(&opened.controls[i], &returned.controls[i]))
                << "control " << i + 1 << " at " << Describe(returned.controls[i]) << ", opened at "
                << Describe(opened.controls[i]);
        EXPECT_EQ(opened.bannerImage.cx, returned.bannerImage.cx);
        EXPECT_EQ(opened.bannerImage.cy, returned.bannerImage.cy);
        EXPECT_TRUE(opened.bannerPixels == returned.bannerPixels);
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
}

}  // namespace
