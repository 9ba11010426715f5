#include "FullScreenSnowWnd.h"

#include <utility>

namespace {

RECT PrimaryScreen() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

HPOWERNOTIFY Register(HWND hWnd, const GUID& setting) {
    return RegisterPowerSettingNotification(hWnd, &setting, DEVICE_NOTIFY_WINDOW_HANDLE);
}

void Unregister(HPOWERNOTIFY& hNotify) {
    if (hNotify) UnregisterPowerSettingNotification(hNotify);
    hNotify = nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFullScreenSnowWnd, CSnowWnd)
    ON_WM_CREATE()
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_WM_NCACTIVATE()
    ON_WM_ACTIVATE()
    ON_WM_ACTIVATEAPP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE_VOID(WM_LBUTTONDOWN, OnKeyOrButtonDown)
    ON_MESSAGE_VOID(WM_MBUTTONDOWN, OnKeyOrButtonDown)
    ON_MESSAGE_VOID(WM_RBUTTONDOWN, OnKeyOrButtonDown)
    ON_MESSAGE_VOID(WM_KEYDOWN, OnKeyOrButtonDown)
    ON_MESSAGE_VOID(WM_SYSKEYDOWN, OnKeyOrButtonDown)
    ON_WM_POWERBROADCAST()
    ON_WM_DISPLAYCHANGE()
    ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CFullScreenSnowWnd::CFullScreenSnowWnd()
    : CSnowWnd(TRUE), m_rcMonitor(PrimaryScreen()), m_pGroup(std::make_shared<CFullScreenGroup>()) {
    m_pGroup->Join(this);
}

CFullScreenSnowWnd::CFullScreenSnowWnd(const RECT& rcMonitor, std::shared_ptr<CFullScreenGroup> pGroup)
    : CSnowWnd(TRUE, rcMonitor.right - rcMonitor.left, rcMonitor.bottom - rcMonitor.top),
      m_rcMonitor(rcMonitor),
      m_pGroup(pGroup ? std::move(pGroup) : std::make_shared<CFullScreenGroup>()) {
    m_pGroup->Join(this);
}

CFullScreenSnowWnd::~CFullScreenSnowWnd() { m_pGroup->Leave(this); }

BOOL CFullScreenSnowWnd::CreateFullScreen() {
    return Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, m_rcMonitor, nullptr);
}

void CFullScreenSnowWnd::Withdraw() {
    m_pGroup->Leave(this);
    DestroyWindow();
}

// Windows before 8 know only the older setting of the console's display, and
// none of the session's display or the power saver. Where none can be had the
// saver runs as it always did. A registration may tell the current state at
// once, later or never: the window takes the run's state as it is now.
int CFullScreenSnowWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CSnowWnd::OnCreate(lpCreateStruct) == -1) return -1;
    m_hDisplayPower = Register(m_hWnd, kConsoleDisplayState);
    if (!m_hDisplayPower) m_hDisplayPower = Register(m_hWnd, kMonitorPowerOn);
    m_hSessionDisplay = Register(m_hWnd, kSessionDisplayStatus);
    m_hPowerSaving = Register(m_hWnd, kPowerSavingStatus);
    m_pGroup->WindowCreated(this);
    return 0;
}

// Starting the saver again or closing it from the system menu is ignored; the
// whole command is compared, its four low bits included.
void CFullScreenSnowWnd::OnSysCommand(UINT nID, LPARAM lParam) {
    if (nID == SC_SCREENSAVE || nID == SC_CLOSE) return;
    CSnowWnd::OnSysCommand(nID, lParam);
}

void CFullScreenSnowWnd::OnDestroy() {
    Unregister(m_hDisplayPower);
    Unregister(m_hSessionDisplay);
    Unregister(m_hPowerSaving);
    m_pGroup->WindowDestroyed(this);
    CSnowWnd::OnDestroy();
}

BOOL CFullScreenSnowWnd::OnSetCursor(CWnd*, UINT, UINT) {
    SetCursor(nullptr);
    return TRUE;
}

// Refuses to show the window as inactive.
BOOL CFullScreenSnowWnd::OnNcActivate(BOOL bActive) {
    if (!bActive) return FALSE;
    return CSnowWnd::OnNcActivate(bActive);
}

void CFullScreenSnowWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    if (nState == WA_INACTIVE) m_pGroup->ActivationPassedTo(pWndOther ? pWndOther->m_hWnd : nullptr);
    CSnowWnd::OnActivate(nState, pWndOther, bMinimized);
}

void CFullScreenSnowWnd::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
    if (!bActive) m_pGroup->ActivationLeftTheProgram();
    CSnowWnd::OnActivateApp(bActive, dwThreadID);
}

void CFullScreenSnowWnd::OnMouseMove(UINT nFlags, CPoint point) {
    POINT onScreen = {point.x, point.y};
    ::ClientToScreen(m_hWnd, &onScreen);
    m_pGroup->MouseAt(onScreen);
    CSnowWnd::OnMouseMove(nFlags, point);
}

void CFullScreenSnowWnd::OnKeyOrButtonDown() {
    m_pGroup->InputCame();
    Default();
}

// The notification carries a pointer: only one the system delivered, sent
// from its own thread, is read, and that only as a copy. A posted one, which
// any program can make, is no notification.
UINT CFullScreenSnowWnd::OnPowerBroadcast(UINT nPowerEvent, LPARAM nEventData) {
    if (nPowerEvent != PBT_POWERSETTINGCHANGE) return CSnowWnd::OnPowerBroadcast(nPowerEvent, nEventData);
    if (SentByAnotherThread()) m_pGroup->PowerReported(ReadPowerReport(nEventData));
    return TRUE;
}

// The group may destroy this very window as it matches the monitors: nothing
// of it is touched afterwards.
void CFullScreenSnowWnd::OnDisplayChange(UINT nImageDepth, int cxScreen, int cyScreen) {
    CSnowWnd::OnDisplayChange(nImageDepth, cxScreen, cyScreen);
    const std::shared_ptr<CFullScreenGroup> pGroup = m_pGroup;
    pGroup->DisplaysChanged();
}

// A monitor added or removed changes the work area too.
void CFullScreenSnowWnd::OnSettingChange(UINT uFlags, LPCWSTR lpszSection) {
    CSnowWnd::OnSettingChange(uFlags, lpszSection);
    if (uFlags != SPI_SETWORKAREA) return;
    const std::shared_ptr<CFullScreenGroup> pGroup = m_pGroup;
    pGroup->DisplaysChanged();
}
