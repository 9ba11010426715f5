#include "FullScreenSnowWnd.h"

#include <utility>

namespace {

RECT PrimaryScreen() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

}  // namespace

BEGIN_MESSAGE_MAP(CFullScreenSnowWnd, CSnowWnd)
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

// Closing goes through the queue, so the handler that meets a trigger finishes
// first; every window of the run goes.
void CFullScreenSnowWnd::Close() { m_pGroup->CloseAll(); }

// Starting the saver again or closing it from the system menu is ignored; the
// whole command is compared, its four low bits included.
void CFullScreenSnowWnd::OnSysCommand(UINT nID, LPARAM lParam) {
    if (nID == SC_SCREENSAVE || nID == SC_CLOSE) return;
    CSnowWnd::OnSysCommand(nID, lParam);
}

// A window that goes takes the rest of the run with it.
void CFullScreenSnowWnd::OnDestroy() {
    m_pGroup->Leave(this);
    m_pGroup->CloseAll();
    PostQuitMessage(0);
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

// Activation passing from one window of the run to another is no reason to
// close; another window taking it, or none named, is.
void CFullScreenSnowWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    if (nState == WA_INACTIVE && !(pWndOther && m_pGroup->Contains(pWndOther->m_hWnd))) Close();
    CSnowWnd::OnActivate(nState, pWndOther, bMinimized);
}

void CFullScreenSnowWnd::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
    if (!bActive) Close();
    CSnowWnd::OnActivateApp(bActive, dwThreadID);
}

// The first report to any window of the run only records where the mouse
// is; any later position on the screen that differs from that first one, by
// a pixel or more, closes.
void CFullScreenSnowWnd::OnMouseMove(UINT nFlags, CPoint point) {
    POINT onScreen = {point.x, point.y};
    ::ClientToScreen(m_hWnd, &onScreen);
    if (m_pGroup->MovedAway(onScreen)) Close();
    CSnowWnd::OnMouseMove(nFlags, point);
}

void CFullScreenSnowWnd::OnKeyOrButtonDown() {
    Close();
    Default();
}
