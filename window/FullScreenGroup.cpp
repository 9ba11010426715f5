#include "FullScreenGroup.h"

#include <algorithm>
#include <memory>

#include "FullScreenSnowWnd.h"

void CFullScreenGroup::Join(CFullScreenSnowWnd* pWnd) {
    if (std::find(m_windows.begin(), m_windows.end(), pWnd) == m_windows.end()) m_windows.push_back(pWnd);
}

void CFullScreenGroup::Leave(CFullScreenSnowWnd* pWnd) {
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), pWnd), m_windows.end());
}

bool CFullScreenGroup::Contains(HWND hWnd) const {
    return hWnd && std::any_of(m_windows.begin(), m_windows.end(),
                               [hWnd](const CFullScreenSnowWnd* pWnd) { return pWnd->m_hWnd == hWnd; });
}

void CFullScreenGroup::CloseAll() {
    for (CFullScreenSnowWnd* pWnd : m_windows)
        if (pWnd->m_hWnd) pWnd->PostMessage(WM_CLOSE, 0, 0);
}

bool CFullScreenGroup::MovedAway(POINT ptScreen) {
    if (!m_bMouseSeen) {
        m_bMouseSeen = true;
        m_ptFirstMouse = ptScreen;
        return false;
    }
    return ptScreen.x != m_ptFirstMouse.x || ptScreen.y != m_ptFirstMouse.y;
}

namespace {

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

CFullScreenSnowWnd* CreateFullScreenWindows(const std::vector<RECT>& monitors) {
    if (monitors.empty()) return nullptr;
    const auto pGroup = std::make_shared<CFullScreenGroup>();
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
