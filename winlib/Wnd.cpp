#include "Wnd.h"

#include <cwchar>
#include <map>
#include <set>
#include <string>

#include "Dpi.h"
#include "HandleWrappers.h"
#include "WinApp.h"

namespace {

// The objects bound to platform windows of this process.
std::map<HWND, CWnd*>& BoundWindows() {
    static std::map<HWND, CWnd*> windows;
    return windows;
}

// A CreateEx in progress: the window it creates is bound at its first message,
// which for a top-level window comes before WM_NCCREATE.
struct CreationRecord {
    CWnd* pWnd;
    bool bFinalMessageSeen;  // the window was destroyed during its creation
    CreationRecord* pOuter;  // a creation that this one runs inside
};
CreationRecord* g_pCreating = nullptr;

// The message being handled, for Default(). Kept outside the object: a handler
// may destroy its window, and with it an object that deletes itself.
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
CurrentMessage g_currentMessage = {0, 0, 0};

// Called inside the catch of the window procedure.
LRESULT ProcessException(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    try {
        if (CWinApp* pApp = AfxGetApp()) return pApp->ProcessWndProcException(msg);
        AfxTraceWndProcException(msg);
    } catch (...) {
        AfxTraceWndProcException(msg);  // what the application's handler let out
    }
    return 0;
}

const wchar_t* DefaultClassName() {
    return AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW));
}

}  // namespace

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr) {}

CWnd::~CWnd() {
    if (!m_hWnd) return;
    const HWND hWnd = m_hWnd;
    Detach();
    ::DestroyWindow(hWnd);
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::CreateEx(DWORD dwExStyle, const wchar_t* pszClassName, const wchar_t* pszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    if (!pszClassName) pszClassName = DefaultClassName();
    CreationRecord record{this, false, g_pCreating};
    g_pCreating = &record;
    const HWND hWnd = CreateWindowExW(dwExStyle, pszClassName, pszWindowName ? pszWindowName : L"", dwStyle, x, y,
                                      nWidth, nHeight, hWndParent, nIDorHMenu, AfxGetInstanceHandle(), lpParam);
    g_pCreating = record.pOuter;
    if (hWnd) {
        // A class of another window procedure never bound the object.
        if (!m_hWnd) Attach(hWnd);
        return TRUE;
    }
    // Destroyed during creation: its final message has run PostNcDestroy,
    // which may have deleted this object.
    if (record.bFinalMessageSeen) return FALSE;
    if (m_hWnd) Detach();
    PostNcDestroy();
    return FALSE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (m_hWnd || !IsWindow(hWnd) || FromHandlePermanent(hWnd)) return FALSE;
    Attach(hWnd);
    m_pfnSuper =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WndProc)));
    return TRUE;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    const auto found = BoundWindows().find(hWnd);
    return found == BoundWindows().end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
    return WrapperFor<CWnd>(hWnd);
}

void CWnd::Attach(HWND hWnd) {
    DropPostedDpiChanges();
    m_hWnd = hWnd;
    BoundWindows()[hWnd] = this;
}

void CWnd::Detach() {
    BoundWindows().erase(m_hWnd);
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
}

void CWnd::OnFinalMessage() {
    // The main window's end ends the message loop.
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd == this) {
        pApp->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    Detach();
    for (CreationRecord* pRecord = g_pCreating; pRecord; pRecord = pRecord->pOuter)
        if (pRecord->pWnd == this) pRecord->bFinalMessageSeen = true;
    PostNcDestroy();
}

LRESULT CALLBACK CWnd::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    if (!pWnd && g_pCreating && !g_pCreating->pWnd->m_hWnd) {
        pWnd = g_pCreating->pWnd;
        pWnd->Attach(hWnd);
    }
    if (!pWnd) return ::DefWindowProcW(hWnd, message, wParam, lParam);

    const CurrentMessage outer = g_currentMessage;
    g_currentMessage = {message, wParam, lParam};
    LRESULT result = 0;
    // No exception may unwind through the platform's frames: the application
    // hears of it and gives the message's result.
    try {
        result = pWnd->WindowProc(message, wParam, lParam);
    } catch (...) {
        result = ProcessException(hWnd, message, wParam, lParam);
    }
    g_currentMessage = outer;
    if (message == WM_NCDESTROY) pWnd->OnFinalMessage();  // the object may be gone now
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (DispatchByMap(message, wParam, lParam, result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    return DefWindowProc(g_currentMessage.message, g_currentMessage.wParam, g_currentMessage.lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::ScreenToClient(LPRECT lpRect) const {
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(lpRect), 2);
}

BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    RECT window;
    GetWindowRect(&window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const RECT area = MonitorWorkArea(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY));
    RECT centre = area;
    const HWND hOwner = pAlternateOwner ? pAlternateOwner->m_hWnd : GetWindow(m_hWnd, GW_OWNER);
    if (hOwner && IsWindowVisible(hOwner) && !::IsIconic(hOwner)) ::GetWindowRect(hOwner, &centre);
    int x = (centre.left + centre.right) / 2 - width / 2;
    int y = (centre.top + centre.bottom) / 2 - height / 2;
    // Inside the work area, its top left corner first.
    if (x + width > area.right) x = area.right - width;
    if (x < area.left) x = area.left;
    if (y + height > area.bottom) y = area.bottom - height;
    if (y < area.top) y = area.top;
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::InvalidateRect(const RECT* lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
UINT CWnd::OnPowerBroadcast(UINT, LPARAM) { return static_cast<UINT>(Default()); }
void CWnd::OnDisplayChange(UINT, int, int) { Default(); }
void CWnd::OnSettingChange(UINT, LPCWSTR) { Default(); }

RECT MonitorWorkArea(HMONITOR hMonitor) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(hMonitor, &monitor);
    return monitor.rcWork;
}

const wchar_t* AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    // Names live as long as the process; a set never moves its elements.
    static std::set<std::wstring> names;
    wchar_t name[96];
    std::swprintf(name, sizeof name / sizeof name[0], L"winlib:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    const auto inserted = names.insert(name);
    if (inserted.second) {
        WNDCLASSW wc = {};
        wc.style = nClassStyle;
        wc.lpfnWndProc = &CWnd::WndProc;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = inserted.first->c_str();
        RegisterClassW(&wc);
    }
    return inserted.first->c_str();
}
