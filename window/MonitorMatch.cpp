#include "MonitorMatch.h"

#include <algorithm>
#include <utility>

#include "FullScreenGroup.h"
#include "FullScreenSnowWnd.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

BOOL CALLBACK UpdateThreadWindow(HWND hWnd, LPARAM) {
    UpdateWindow(hWnd);
    return TRUE;
}

BOOL CALLBACK AddMonitor(HMONITOR hMonitor, HDC, LPRECT pRect, LPARAM lParam) {
    auto* pRects = reinterpret_cast<std::vector<RECT>*>(lParam);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    const bool bPrimary = GetMonitorInfoW(hMonitor, &info) && (info.dwFlags & MONITORINFOF_PRIMARY);
    if (bPrimary)
        pRects->insert(pRects->begin(), *pRect);
    else
        pRects->push_back(*pRect);
    return TRUE;
}

}  // namespace

std::vector<RECT> MonitorRects() {
    std::vector<RECT> rects;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&rects));
    if (rects.empty()) rects.push_back({0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    return rects;
}

CFullScreenSnowWnd* CreateFullScreenWindows(const MonitorList& listMonitors) {
    const std::vector<RECT> monitors = listMonitors();
    if (monitors.empty()) return nullptr;
    const auto pGroup = std::make_shared<CFullScreenGroup>(listMonitors);
    // The primary's window first, so that it is the one that registers the
    // window class, as the only window does on a single monitor. Each window
    // captures its own monitor before it appears; the monitors do not overlap,
    // so the windows already up are not in the picture.
    auto* pPrimary = new CFullScreenSnowWnd(monitors.front(), pGroup);
    // A failed creation has deleted the object already.
    if (!pPrimary->CreateFullScreen()) return nullptr;
    for (std::size_t i = 1; i < monitors.size(); ++i) (new CFullScreenSnowWnd(monitors[i], pGroup))->CreateFullScreen();
    // Each new window took the activation; the main window has the keyboard.
    if (monitors.size() > 1 && pPrimary->m_hWnd) SetActiveWindow(pPrimary->m_hWnd);
    return pPrimary;
}

CMonitorMatch::CMonitorMatch(std::vector<RECT> monitors, const std::vector<CFullScreenSnowWnd*>& windows)
    : m_monitors(std::move(monitors)) {
    for (CFullScreenSnowWnd* pWnd : windows) {
        const bool bListed = std::any_of(m_monitors.begin(), m_monitors.end(), [pWnd](const RECT& rcMonitor) {
            return SameRect(pWnd->Monitor(), rcMonitor);
        });
        (bListed ? m_staying : m_going).push_back(pWnd);
    }
}

CFullScreenSnowWnd* CMonitorMatch::WindowOver(const RECT& rcMonitor) const {
    const auto found = std::find_if(m_staying.begin(), m_staying.end(), [&rcMonitor](const CFullScreenSnowWnd* pWnd) {
        return SameRect(pWnd->Monitor(), rcMonitor);
    });
    return found == m_staying.end() ? nullptr : *found;
}

bool CMonitorMatch::Missing() const {
    return std::any_of(m_monitors.begin(), m_monitors.end(),
                       [this](const RECT& rcMonitor) { return !WindowOver(rcMonitor); });
}

void CMonitorMatch::MakeWay() {
    for (CFullScreenSnowWnd* pWnd : m_going)
        SetWindowPos(pWnd->m_hWnd, nullptr, -32000, -32000, 0, 0, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE);
}

void CMonitorMatch::CreateMissing(const std::shared_ptr<CFullScreenGroup>& pGroup) {
    for (const RECT& rcMonitor : m_monitors) {
        if (WindowOver(rcMonitor)) continue;
        // What lies beneath paints itself again: this thread's windows at
        // once, other programs' when their threads come to it. Painting those
        // now would wait on them, for ever on one that hangs.
        RedrawWindow(nullptr, &rcMonitor, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        EnumThreadWindows(GetCurrentThreadId(), UpdateThreadWindow, 0);
        // Wine shows what this thread's windows painted once the thread
        // waits; a wait of no time is enough, and costs nothing elsewhere.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        auto* pWnd = new CFullScreenSnowWnd(rcMonitor, pGroup);
        // A failed creation has deleted the object already.
        if (pWnd->CreateFullScreen()) m_staying.push_back(pWnd);
    }
}

void CMonitorMatch::WithdrawGone() {
    for (CFullScreenSnowWnd* pWnd : m_going) pWnd->Withdraw();
    m_going.clear();
}

CFullScreenSnowWnd* CMonitorMatch::Primary() const {
    if (m_monitors.empty()) return nullptr;
    if (CFullScreenSnowWnd* pWnd = WindowOver(m_monitors.front())) return pWnd;
    return m_staying.empty() ? nullptr : m_staying.front();
}
