// The settings dialog as assistive technology sees it: every shown control's
// accessible name and role, read through the accessibility interfaces the
// system gives a screen reader (AccessibleObjectFromWindow), and its colours
// in a high-contrast theme.
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "res/Resource.h"
#include "settings/SettingsDlg.h"
#include "tests/win32/Win32TestSupport.h"

namespace {

struct Accessible {
    std::wstring name;
    long nRole = -1;
    bool bFound = false;
};

// The name and role a screen reader reads of a control.
Accessible AccessibleOf(HWND hWnd) {
    Accessible seen;
    IAccessible* pAccessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&pAccessible))) ||
        !pAccessible)
        return seen;
    seen.bFound = true;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (SUCCEEDED(pAccessible->get_accName(self, &name)) && name) seen.name.assign(name, SysStringLen(name));
    SysFreeString(name);
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(pAccessible->get_accRole(self, &role)) && role.vt == VT_I4) seen.nRole = role.lVal;
    VariantClear(&role);
    pAccessible->Release();
    return seen;
}

// Wine's accessibility layer gives every window the generic client role and
// the window's text as its name; Windows gives each control class its own role.
bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The pixels of a window's part of the screen.
std::vector<COLORREF> PixelsOf(HWND hWnd) {
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT rect;
    GetWindowRect(hWnd, &rect);
    std::vector<COLORREF> pixels;
    const HDC hScreen = GetDC(nullptr);
    for (int y = rect.top; y < rect.bottom; y += 2)
        for (int x = rect.left; x < rect.right; x += 2) pixels.push_back(GetPixel(hScreen, x, y));
    ReleaseDC(nullptr, hScreen);
    return pixels;
}

class SettingsAccessibilityTest : public testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override { CoUninitialize(); }
    CTestApp m_app;
};

// Each shown control by its place in the template: the name a screen reader
// announces and the role of its class. The sliders' names are their groups'.
// The banner's name is left out: Wine gives the ordinal of its bitmap, which
// is its window text; what Windows gives a picture rests on the documentation.
TEST_F(SettingsAccessibilityTest, EveryShownControlHasItsNameAndRole) {
    struct Case {
        std::size_t nIndex;
        const wchar_t* pszName;
        long nRole;
    };
    const Case kCases[] = {
        {0, L"OK", ROLE_SYSTEM_PUSHBUTTON},
        {1, L"Cancel", ROLE_SYSTEM_PUSHBUTTON},
        {3, L"Blank screen", ROLE_SYSTEM_CHECKBUTTON},
        {4, L"Preview", ROLE_SYSTEM_GROUPING},
        {5, L"Blanking", ROLE_SYSTEM_GROUPING},
        {10, nullptr, ROLE_SYSTEM_GRAPHIC},  // the banner: a picture; its text is its bitmap's ordinal
        {11, L"Visit our web-site at www.olvenmark.example", ROLE_SYSTEM_STATICTEXT},
        {12, L"Speed", ROLE_SYSTEM_SLIDER},
        {13, L"Number", ROLE_SYSTEM_SLIDER},
        {14, L"Slow", ROLE_SYSTEM_STATICTEXT},
        {15, L"Fast", ROLE_SYSTEM_STATICTEXT},
        {16, L"Speed", ROLE_SYSTEM_GROUPING},
        {17, L"Few", ROLE_SYSTEM_STATICTEXT},
        {18, L"Many", ROLE_SYSTEM_STATICTEXT},
        {19, L"Number", ROLE_SYSTEM_GROUPING},
    };
    const bool bWine = UnderWine();
    CSettingsDlg dlg;
    std::vector<HWND> controls;
    std::vector<Accessible> seen;
    DoModalWithScript(dlg, [&](HWND hDlg) {
        for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
            if (hChild == dlg.Preview().m_hWnd) continue;
            controls.push_back(hChild);
            seen.push_back(AccessibleOf(hChild));
        }
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_EQ(20u, seen.size());
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "control " << c.nIndex + 1);
        EXPECT_TRUE(seen[c.nIndex].bFound);
        if (c.pszName) {
            EXPECT_EQ(std::wstring(c.pszName), seen[c.nIndex].name);
        }
        EXPECT_EQ(bWine ? ROLE_SYSTEM_CLIENT : c.nRole, seen[c.nIndex].nRole);
    }
    // Two controls of one name are the slider and the group that names it.
    EXPECT_EQ(seen[12].name, seen[16].name);
    EXPECT_NE(seen[12].name, seen[13].name);
}

// The name changes what assistive technology hears, not what the dialog
// shows: a slider looks the same whatever its own text.
TEST_F(SettingsAccessibilityTest, TheSlidersNamesDoNotShow) {
    CSettingsDlg dlg;
    std::vector<COLORREF> named, unnamed;
    DoModalWithScript(dlg, [&](HWND hDlg) {
        const HWND hSlider = GetDlgItem(hDlg, IDC_STAR_SPEED);
        PumpMessages(100);
        named = PixelsOf(hSlider);
        SetWindowTextW(hSlider, L"Slider1");
        unnamed = PixelsOf(hSlider);
        PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_FALSE(named.empty());
    EXPECT_TRUE(named == unnamed);
}

// The system's colours of a high-contrast theme for as long as it lives, as
// a high-contrast theme sets them (SetSysColors); the old ones back after.
// Wine has no high-contrast themes of its own: the colours are what it shows.
class CHighContrastColours {
public:
    CHighContrastColours() {
        for (std::size_t i = 0; i < kCount; ++i) m_old[i] = GetSysColor(kElements[i]);
        m_bSet = SetSysColors(static_cast<int>(kCount), kElements, kColours) != FALSE;
    }
    CHighContrastColours(const CHighContrastColours&) = delete;
    CHighContrastColours& operator=(const CHighContrastColours&) = delete;
    ~CHighContrastColours() { SetSysColors(static_cast<int>(kCount), kElements, m_old); }

    bool m_bSet = false;

private:
    static constexpr std::size_t kCount = 10;
    static constexpr int kElements[kCount] = {COLOR_3DFACE,      COLOR_BTNTEXT,   COLOR_WINDOW,  COLOR_WINDOWTEXT,
                                              COLOR_3DSHADOW,    COLOR_3DHILIGHT, COLOR_3DLIGHT, COLOR_3DDKSHADOW,
                                              COLOR_WINDOWFRAME, COLOR_GRAYTEXT};
    // "High Contrast Black": black faces, white text and edges, green for what is off.
    static constexpr COLORREF kColours[kCount] = {
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(0, 0, 0),       RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(63, 242, 63)};
    COLORREF m_old[kCount] = {};
};

struct SeenColours {
    COLORREF background = CLR_INVALID;  // the client area where no control is
    COLORREF bannerMiddle = CLR_INVALID;
    std::vector<COLORREF> previewFrame;  // across the preview group's left edge
};

SeenColours LookAtColours(HWND hDlg) {
    SeenColours seen;
    RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(100);
    POINT origin = {0, 0};
    ClientToScreen(hDlg, &origin);
    RECT banner = {}, group = {};
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        wchar_t text[16] = {};
        GetWindowTextW(hChild, text, 16);
        if ((GetWindowLongW(hChild, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) GetWindowRect(hChild, &banner);
        if (lstrcmpW(text, L"Preview") == 0) GetWindowRect(hChild, &group);
    }
    const HDC hScreen = GetDC(nullptr);
    seen.background = GetPixel(hScreen, origin.x + 2, origin.y + 2);
    seen.bannerMiddle = GetPixel(hScreen, (banner.left + banner.right) / 2, (banner.top + banner.bottom) / 2);
    const int y = (group.top + group.bottom) / 2;
    for (int x = group.left; x < group.left + 6; ++x) seen.previewFrame.push_back(GetPixel(hScreen, x, y));
    ReleaseDC(nullptr, hScreen);
    return seen;
}

// The left edge of a group box the system draws in a window of its own, at
// its middle, across n pixels.
std::vector<COLORREF> PlainGroupBoxEdge(std::size_t n) {
    const HWND hWnd = CreateWindowExW(WS_EX_TOPMOST, L"#32770", L"", WS_POPUP | WS_VISIBLE, 40, 40, 200, 120, nullptr,
                                      nullptr, nullptr, nullptr);
    const HWND hGroup = CreateWindowExW(0, L"Button", L"Plain", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 150, 80,
                                        hWnd, nullptr, nullptr, nullptr);
    RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages(100);
    RECT group = {};
    GetWindowRect(hGroup, &group);
    std::vector<COLORREF> edge;
    const HDC hScreen = GetDC(nullptr);
    for (std::size_t i = 0; i < n; ++i)
        edge.push_back(GetPixel(hScreen, group.left + static_cast<int>(i), (group.top + group.bottom) / 2));
    ReleaseDC(nullptr, hScreen);
    DestroyWindow(hWnd);
    return edge;
}

// The dialog sets no colours of its own: in a high-contrast theme its face
// and the preview's frame take the theme's colours, and the banner, a
// picture, stays as it is.
TEST_F(SettingsAccessibilityTest, InAHighContrastThemeTheDialogTakesTheSystemsColours) {
    SeenColours usual, contrast;
    std::vector<COLORREF> reference;
    {
        CSettingsDlg dlg;
        DoModalWithScript(dlg, [&](HWND hDlg) {
            usual = LookAtColours(hDlg);
            PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
    }
    {
        CHighContrastColours theme;
        ASSERT_TRUE(theme.m_bSet);
        CSettingsDlg dlg;
        DoModalWithScript(dlg, [&](HWND hDlg) {
            contrast = LookAtColours(hDlg);
            PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        reference = PlainGroupBoxEdge(contrast.previewFrame.size());
    }
    EXPECT_EQ(RGB(0, 0, 0), contrast.background) << std::hex << contrast.background;
    EXPECT_NE(usual.background, contrast.background);
    EXPECT_EQ(usual.bannerMiddle, contrast.bannerMiddle) << "the banner's picture changed";
    // The frame is drawn as the system draws any group box in the theme:
    // under Wine its line keeps the colour of Wine's own visual style, which
    // a high-contrast theme on Windows turns off; inside it is the theme's face.
    ASSERT_EQ(contrast.previewFrame.size(), reference.size());
    for (std::size_t i = 0; i < reference.size(); ++i)
        EXPECT_EQ(reference[i], contrast.previewFrame[i]) << "pixel " << i << " of the preview's frame";
    EXPECT_EQ(RGB(0, 0, 0), contrast.previewFrame.back()) << std::hex << contrast.previewFrame.back();
}

}  // namespace
