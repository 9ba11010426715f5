#include "ScaledTemplate.h"

#include "winlib/Dialog.h"
#include "winlib/Dpi.h"

namespace {

// The face the dialog manager offers for dialogs, which Windows and Wine map to
// a TrueType one.
constexpr wchar_t kScalableFace[] = L"MS Shell Dlg";

int Height(const RECT& rect) { return rect.bottom - rect.top; }

CLayoutRect LayoutRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// A control's rectangle in its dialog's client area; empty for no control.
RECT ClientRectOf(HWND hControl, HWND hDlg) {
    RECT rect = {0, 0, 0, 0};
    ::GetWindowRect(hControl, &rect);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool HasClass(HWND hWnd, const wchar_t* pszClass) {
    wchar_t className[16] = {};
    GetClassNameW(hWnd, className, 16);
    return lstrcmpiW(className, pszClass) == 0;
}

bool IsBitmapPicture(HWND hWnd) {
    return HasClass(hWnd, L"Static") && (GetWindowLongW(hWnd, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
}

CControlKind KindOf(HWND hWnd) {
    const LONG nStyle = GetWindowLongW(hWnd, GWL_STYLE);
    if (!(nStyle & WS_VISIBLE)) return CControlKind::kHidden;
    if (HasClass(hWnd, L"Button") && (nStyle & BS_TYPEMASK) == BS_GROUPBOX) return CControlKind::kGroup;
    return CControlKind::kShown;
}

TEXTMETRICW MetricsOf(HFONT hFont) {
    const HDC hDC = GetDC(nullptr);
    const HGDIOBJ hOldFont = SelectObject(hDC, hFont);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(hDC, &metrics);
    SelectObject(hDC, hOldFont);
    ReleaseDC(nullptr, hDC);
    return metrics;
}

// Whether a font made for a character height of nHeight came out of another
// height: a raster font has a few sizes and gives the nearest one instead
// (the 8-point "MS Sans Serif" stays 20 pixels high from 144 to 240 dpi); a
// scalable one has every size.
bool LacksSize(HFONT hFont, int nHeight) {
    const TEXTMETRICW metrics = MetricsOf(hFont);
    return !(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) &&
           metrics.tmHeight - metrics.tmInternalLeading != nHeight;
}

// The window's frame: what it adds to its client area.
SIZE FrameOf(HWND hWnd) {
    RECT window, client;
    GetWindowRect(hWnd, &window);
    GetClientRect(hWnd, &client);
    return {window.right - window.left - client.right, Height(window) - client.bottom};
}

}  // namespace

bool CScaledTemplate::Match(const CDialog& dialog, UINT nPlaceID) {
    m_aControls.clear();
    m_pDialog = &dialog;
    m_hDlg = dialog.m_hWnd;
    if (!dialog.ReadTemplate(m_template)) return false;
    std::vector<HWND> controls;
    for (HWND hChild = ::GetWindow(m_hDlg, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        controls.push_back(hChild);
    if (controls.size() != m_template.m_aItems.size()) return false;
    CSettingsLayout shape;
    bool bBanner = false, bPlace = false;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const UINT nID = static_cast<UINT>(GetDlgCtrlID(controls[i]));
        if (nID != m_template.m_aItems[i].nID) return false;
        shape.m_aControls.push_back({{}, KindOf(controls[i])});
        if (nID == nPlaceID) {
            // Hidden, but the preview shows over it.
            shape.m_aControls.back().kind = CControlKind::kShown;
            shape.m_nPreviewPlace = i;
            bPlace = true;
        } else if (IsBitmapPicture(controls[i])) {
            shape.m_nBanner = i;
            bBanner = true;
        }
    }
    if (!bBanner || !bPlace) return false;
    m_shape = shape;
    m_aControls = controls;
    return true;
}

CSettingsLayout CScaledTemplate::TemplateLayout(SIZE base) const {
    CSettingsLayout layout = m_shape;
    const SIZE client = MapDialogSize(m_template.m_size, base);
    layout.m_client = {client.cx, client.cy};
    for (std::size_t i = 0; i < layout.m_aControls.size(); ++i)
        layout.m_aControls[i].rect = LayoutRect(MapDialogItem(m_template.m_aItems[i], base));
    layout.m_nTextHeight = base.cy;
    return layout;
}

void CScaledTemplate::Apply(const CSettingsLayout& layout) {
    for (std::size_t i = 0; i < m_aControls.size(); ++i) {
        const CLayoutRect& rect = layout.m_aControls[i].rect;
        if (i == layout.m_nBanner) continue;
        if (LayoutRect(ClientRectOf(m_aControls[i], m_hDlg)) != rect)
            ::SetWindowPos(m_aControls[i], nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const CLayoutRect& banner = layout.m_aControls[layout.m_nBanner].rect;
    m_banner.Show(m_aControls[layout.m_nBanner], {banner.left, banner.top, banner.right, banner.bottom});
}

HFONT CScaledTemplate::DialogFont() const { return reinterpret_cast<HFONT>(SendMessageW(m_hDlg, WM_GETFONT, 0, 0)); }

bool CScaledTemplate::LacksSizeAt(UINT nDpi) const {
    return m_template.m_nPointSize &&
           LacksSize(DialogFont(), -FontHeightForDpi(m_template.m_nPointSize, static_cast<int>(nDpi)));
}

SIZE CScaledTemplate::UseFontFor(UINT nDpi) {
    // The dialog manager's font, at the template's size in points at this
    // scale; where its face has no such size, a scalable face at it.
    LOGFONTW logFont = {};
    if (!GetObjectW(DialogFont(), sizeof logFont, &logFont)) return {0, 0};
    logFont.lfHeight = FontHeightForDpi(m_template.m_nPointSize, static_cast<int>(nDpi));
    auto pFont = std::make_unique<CFont>(logFont);
    if (pFont->GetSafeHandle() && LacksSize(pFont->GetSafeHandle(), -logFont.lfHeight)) {
        lstrcpynW(logFont.lfFaceName, kScalableFace, LF_FACESIZE);
        auto pScalable = std::make_unique<CFont>(logFont);
        if (pScalable->GetSafeHandle()) pFont = std::move(pScalable);
    }
    if (!pFont->GetSafeHandle()) return {0, 0};
    for (const HWND hControl : m_aControls)
        ::SendMessageW(hControl, WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), FALSE);
    m_pFont = std::move(pFont);
    return DialogBaseUnits(m_pFont->GetSafeHandle());
}

void CScaledTemplate::FitIntoWorkArea() {
    if (!IsMatched()) return;
    const RECT work = MonitorWorkArea(MonitorFromWindow(m_hDlg, MONITOR_DEFAULTTOPRIMARY));
    if (LacksSizeAt(DpiOfWindow(m_hDlg))) {
        // The dialog manager laid the controls out in a font of another size
        // than the scale asks: they go where the template puts them in one of it.
        const SIZE base = UseFontFor(DpiOfWindow(m_hDlg));
        RECT window;
        GetWindowRect(m_hDlg, &window);
        if (base.cx && base.cy) LayOut(base, FrameOf(m_hDlg), {window.left, window.top}, work);
        return;
    }
    // The controls where the dialog manager put them; the banner, which took
    // its bitmap's size, in its frame.
    CSettingsLayout layout = TemplateLayout(m_pDialog->GetBaseUnits());
    for (std::size_t i = 0; i < m_aControls.size(); ++i)
        if (i != layout.m_nBanner) layout.m_aControls[i].rect = LayoutRect(ClientRectOf(m_aControls[i], m_hDlg));
    RECT window, client;
    GetWindowRect(m_hDlg, &window);
    GetClientRect(m_hDlg, &client);
    layout.m_client = {client.right, client.bottom};
    const SIZE frame = FrameOf(m_hDlg);
    FitSettingsLayout(layout, Height(work) - frame.cy);
    Apply(layout);
    if (layout.m_client.cy != client.bottom)
        SetWindowPos(m_hDlg, nullptr, 0, 0, window.right - window.left, layout.m_client.cy + frame.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE CScaledTemplate::LayOut(SIZE base, SIZE frame, POINT topLeft, const RECT& work) {
    CSettingsLayout layout = TemplateLayout(base);
    FitSettingsLayout(layout, Height(work) - frame.cy);
    Apply(layout);
    const CLayoutRect window = WindowRectFor(layout.m_client, {frame.cx, frame.cy}, topLeft.x, topLeft.y);
    SetWindowPos(m_hDlg, nullptr, window.left, window.top, window.Width(), window.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return FrameOf(m_hDlg);
}

bool CScaledTemplate::Rescale(UINT nDpi, const RECT& rcSuggested) {
    if (!IsMatched() || !m_template.m_nPointSize) return false;
    const SIZE base = UseFontFor(nDpi);
    if (!base.cx || !base.cy) return false;

    const RECT work = MonitorWorkArea(MonitorFromRect(&rcSuggested, MONITOR_DEFAULTTONEAREST));
    const POINT topLeft = {rcSuggested.left, rcSuggested.top};
    const SIZE frame = FrameSizeForDpi(static_cast<DWORD>(GetWindowLongW(m_hDlg, GWL_STYLE)),
                                       static_cast<DWORD>(GetWindowLongW(m_hDlg, GWL_EXSTYLE)), nDpi);
    // Where the frame keeps another scale (per-monitor v1) than the one
    // Windows gives for the new DPI, once more with the frame it has.
    const SIZE actual = LayOut(base, frame, topLeft, work);
    if (actual.cx != frame.cx || actual.cy != frame.cy) LayOut(base, actual, topLeft, work);
    return true;
}
