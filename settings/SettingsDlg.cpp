#include "SettingsDlg.h"

#include "res/Resource.h"
#include "winlib/Dpi.h"
#include "winlib/WinApp.h"

namespace {

// The positions the handler keeps a scroll bar between; the bar's own range starts at 0.
constexpr int kLowestPosition = 1;
constexpr int kHighestPosition = 100;
constexpr int kFrequencyMin = 0;
constexpr int kFrequencyMax = 100;
constexpr int kPageStep = 10;

HICON LoadSaverIcon() {
    const wchar_t* pszIcon = MAKEINTRESOURCEW(IDI_SNOW);
    return LoadIconW(AfxFindResourceHandle(pszIcon, RT_GROUP_ICON), pszIcon);
}

// A control's rectangle in its dialog's client area; empty for no control.
RECT ClientRectOf(HWND hControl, const CWnd& dialog) {
    RECT rect = {0, 0, 0, 0};
    ::GetWindowRect(hControl, &rect);
    dialog.ScreenToClient(&rect);
    return rect;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_HSCROLL()
    ON_WM_DPICHANGED()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSettingsDlg::CSettingsDlg(CWnd* pParent)
    : CDialog(IDD_SETTINGS, pParent),
      m_nFrequency(0),
      m_bBlankScreen(0),
      m_nStarSpeed(0),
      m_nStarNumber(0),
      m_hIcon(LoadSaverIcon()),
      m_wndPreview(std::in_place, FALSE) {}

CSettingsDlg::~CSettingsDlg() = default;

void CSettingsDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_FREQUENCY, m_ctlFrequency);
    DDX_Scroll(pDX, IDC_FREQUENCY, m_nFrequency);
    DDX_Check(pDX, IDC_BLANK_SCREEN, m_bBlankScreen);
    DDX_Slider(pDX, IDC_STAR_SPEED, m_nStarSpeed);
    DDX_Slider(pDX, IDC_STAR_NUMBER, m_nStarNumber);
}

BOOL CSettingsDlg::OnInitDialog() {
    // The scroll bar still has the empty range of a new bar here, so its
    // position is set again below, once it has its range.
    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));

    if (m_layout.Match(*this, IDC_PREVIEW_PLACE)) m_layout.FitIntoWorkArea();
    m_names.NameSliders(m_hWnd);
    CreatePreview();

    m_ctlFrequency.SetScrollRange(kFrequencyMin, kFrequencyMax, TRUE);
    m_ctlFrequency.SetScrollPos(m_nFrequency, TRUE);
    CenterWindow();
    return TRUE;
}

// Minimised, the dialog shows its icon.
void CSettingsDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    RECT client;
    GetClientRect(&client);
    const UINT nDpi = DpiOfWindow(m_hWnd);
    const int x = (client.right - client.left - SystemMetricForDpi(SM_CXICON, nDpi) + 1) / 2;
    const int y = (client.bottom - client.top - SystemMetricForDpi(SM_CYICON, nDpi) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CSettingsDlg::OnQueryDragIcon() { return m_hIcon; }

// Moves a scroll bar by the code, within 1..100; the position calls do
// nothing to a trackbar, which moves itself. Any movement restarts the
// preview's timer and asks for the preview at resolution 1, which repaints it
// (starting it afresh) only while it has another one.
void CSettingsDlg::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar) {
        int nValue = pScrollBar->GetScrollPos();
        switch (nSBCode) {
        case SB_LINELEFT: nValue -= 1; break;
        case SB_LINERIGHT: nValue += 1; break;
        case SB_PAGELEFT: nValue -= kPageStep; break;
        case SB_PAGERIGHT: nValue += kPageStep; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: nValue = static_cast<int>(nPos); break;
        case SB_LEFT: nValue = kLowestPosition; break;
        case SB_RIGHT: nValue = kHighestPosition; break;
        default: break;
        }
        if (nValue < kLowestPosition) nValue = kLowestPosition;
        if (nValue > kHighestPosition) nValue = kHighestPosition;
        pScrollBar->SetScrollPos(nValue, TRUE);
    }
    m_wndPreview->RestartTimer();
    m_wndPreview->SetResolution(0);
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

// Moved to a monitor of another scale: the template laid out afresh in a font
// of that scale, fitted into the new monitor's work area, the window where
// the platform suggests, and a new preview over the placeholder. The dialog
// manager's own handling (per-monitor v2) is left out, as it would undo the fit.
void CSettingsDlg::OnDpiChanged(UINT nDpi, const RECT& rcSuggested) {
    if (!m_layout.Rescale(nDpi, rcSuggested)) {
        Default();
        return;
    }
    // A new scene of the new size; it keeps the old one's resolution.
    const int nResolution = m_wndPreview->Resolution();
    m_wndPreview.emplace(FALSE);
    CreatePreview();
    m_wndPreview->SetResolution(nResolution);
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The banner control takes its own bitmap back and the sliders their names
// while they still exist.
void CSettingsDlg::OnDestroy() {
    m_layout.Restore();
    m_names.Clear();
    CDialog::OnDestroy();
}

void CSettingsDlg::CreatePreview() {
    const RECT place = ClientRectOf(::GetDlgItem(m_hWnd, IDC_PREVIEW_PLACE), *this);
    m_wndPreview->Create(0, WS_CHILD | WS_VISIBLE, place, this);
    m_wndPreview->RestartTimer();
}
