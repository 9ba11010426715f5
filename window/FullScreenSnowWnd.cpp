#include "FullScreenSnowWnd.h"

namespace {

const CPoint kNoMouseYet(-1, -1);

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

CFullScreenSnowWnd::CFullScreenSnowWnd() : CSnowWnd(TRUE), m_ptFirstMouse(kNoMouseYet) {}

CFullScreenSnowWnd::~CFullScreenSnowWnd() = default;

BOOL CFullScreenSnowWnd::CreateFullScreen() {
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return Create(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, screen, nullptr);
}

// Closing goes through the queue, so the handler that meets a trigger finishes first.
void CFullScreenSnowWnd::Close() { PostMessage(WM_CLOSE, 0, 0); }

// Starting the saver again or closing it from the system menu is ignored; the
// whole command is compared, its four low bits included.
void CFullScreenSnowWnd::OnSysCommand(UINT nID, LPARAM lParam) {
    if (nID == SC_SCREENSAVE || nID == SC_CLOSE) return;
    CSnowWnd::OnSysCommand(nID, lParam);
}

void CFullScreenSnowWnd::OnDestroy() {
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

void CFullScreenSnowWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    if (nState == WA_INACTIVE) Close();
    CSnowWnd::OnActivate(nState, pWndOther, bMinimized);
}

void CFullScreenSnowWnd::OnActivateApp(BOOL bActive, DWORD dwThreadID) {
    if (!bActive) Close();
    CSnowWnd::OnActivateApp(bActive, dwThreadID);
}

// The first report only records where the mouse is; any later position that
// differs from that first one, by a pixel or more, closes.
void CFullScreenSnowWnd::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_ptFirstMouse == kNoMouseYet)
        m_ptFirstMouse = point;
    else if (point != m_ptFirstMouse)
        Close();
    CSnowWnd::OnMouseMove(nFlags, point);
}

void CFullScreenSnowWnd::OnKeyOrButtonDown() {
    Close();
    Default();
}
