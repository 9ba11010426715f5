#include "FullScreenGroup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "FullScreenSnowWnd.h"
#include "winlib/WinApp.h"

namespace {

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

CFullScreenGroup::CFullScreenGroup() : CFullScreenGroup(MonitorRects) {}

CFullScreenGroup::CFullScreenGroup(MonitorList listMonitors) : m_listMonitors(std::move(listMonitors)) {}

void CFullScreenGroup::Join(CFullScreenSnowWnd* pWnd) {
    if (!IsMember(pWnd)) m_windows.push_back(pWnd);
}

void CFullScreenGroup::Leave(CFullScreenSnowWnd* pWnd) {
    m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), pWnd), m_windows.end());
}

bool CFullScreenGroup::IsMember(const CFullScreenSnowWnd* pWnd) const {
    return std::find(m_windows.begin(), m_windows.end(), pWnd) != m_windows.end();
}

bool CFullScreenGroup::Contains(HWND hWnd) const {
    return hWnd && std::any_of(m_windows.begin(), m_windows.end(),
                               [hWnd](const CFullScreenSnowWnd* pWnd) { return pWnd->m_hWnd == hWnd; });
}

void CFullScreenGroup::WindowCreated(CFullScreenSnowWnd* pWnd) { ApplyPower(pWnd); }

void CFullScreenGroup::WindowDestroyed(CFullScreenSnowWnd* pWnd) {
    // A window that withdrew has left already.
    if (!IsMember(pWnd)) return;
    EndRun();
    Leave(pWnd);
}

void CFullScreenGroup::InputCame() { Dismiss(); }

// Activation passing from one window of the run to another is no reason to
// close; another window taking it, or none named, is.
void CFullScreenGroup::ActivationPassedTo(HWND hWndOther) {
    if (!Contains(hWndOther)) Dismiss();
}

void CFullScreenGroup::ActivationLeftTheProgram() { Dismiss(); }

void CFullScreenGroup::MouseAt(POINT ptScreen) {
    if (MovedAway(ptScreen)) Dismiss();
}

void CFullScreenGroup::DisplaysChanged() { MatchMonitors(); }

void CFullScreenGroup::PowerReported(const CPowerReport& report) {
    switch (report.subject) {
    case CPowerReport::ConsoleDisplay: m_bConsoleOff = !report.bOn; break;
    case CPowerReport::SessionDisplay: m_bSessionOff = !report.bOn; break;
    case CPowerReport::PowerSaving: m_bPowerSaving = report.bOn; break;
    case CPowerReport::None: return;
    }
    for (CFullScreenSnowWnd* pWnd : m_windows) ApplyPower(pWnd);
}

// The display off costs nothing: no tick at all until it is back on or dimmed.
void CFullScreenGroup::ApplyPower(CFullScreenSnowWnd* pWnd) const {
    if (!pWnd->m_hWnd) return;
    pWnd->LimitPresentRate(m_bPowerSaving ? kSavingPresentRate : 0);
    if (DisplayAsleep())
        pWnd->PauseAnimation();
    else
        pWnd->ResumeAnimation();
}

void CFullScreenGroup::Dismiss() {
    for (CFullScreenSnowWnd* pWnd : m_windows)
        if (pWnd->m_hWnd) pWnd->PostMessage(WM_CLOSE, 0, 0);
}

void CFullScreenGroup::EndRun() {
    if (m_bEnded) return;
    m_bEnded = true;
    CWinApp* pApp = AfxGetApp();
    if (pApp && std::find(m_windows.begin(), m_windows.end(), pApp->m_pMainWnd) != m_windows.end())
        pApp->m_pMainWnd = nullptr;
    Dismiss();
    PostQuitMessage(0);
}

bool CFullScreenGroup::MovedAway(POINT ptScreen) {
    if (!m_bMouseSeen) {
        m_bMouseSeen = true;
        m_ptFirstMouse = ptScreen;
        return false;
    }
    if (SamePoint(ptScreen, m_ptFirstMouse)) return false;
    // Monitors that no longer reach where the pointer was push it onto the
    // nearest of them, later than they tell of the change on some platforms:
    // where it lands is the new first position.
    if (SamePoint(ptScreen, PushedOntoMonitors(m_ptFirstMouse))) {
        m_ptFirstMouse = ptScreen;
        return false;
    }
    return true;
}

POINT CFullScreenGroup::PushedOntoMonitors(POINT ptScreen) const {
    POINT nearest = ptScreen;
    long long nearestDistance = -1;
    for (const CFullScreenSnowWnd* pWnd : m_windows) {
        const RECT& rcMonitor = pWnd->Monitor();
        const POINT inside = {std::clamp(ptScreen.x, rcMonitor.left, rcMonitor.right - 1),
                              std::clamp(ptScreen.y, rcMonitor.top, rcMonitor.bottom - 1)};
        const long long dx = inside.x - ptScreen.x;
        const long long dy = inside.y - ptScreen.y;
        if (nearestDistance < 0 || dx * dx + dy * dy < nearestDistance) {
            nearest = inside;
            nearestDistance = dx * dx + dy * dy;
        }
    }
    return nearest;
}

void CFullScreenGroup::MatchMonitors() {
    // A change announced while the windows change (the platform hands sent
    // messages over while this waits for other programs to paint) is matched
    // once this one is done, not in the middle of it.
    if (m_bMatching) {
        m_bMatchAgain = true;
        return;
    }
    // Withdrawing the last window would otherwise let go of the group.
    const std::shared_ptr<CFullScreenGroup> pSelf = shared_from_this();
    m_bMatching = true;
    do {
        m_bMatchAgain = false;
        MatchMonitorsOnce(pSelf);
    } while (m_bMatchAgain);
    m_bMatching = false;
}

void CFullScreenGroup::MatchMonitorsOnce(const std::shared_ptr<CFullScreenGroup>& pSelf) {
    CMonitorMatch match(m_listMonitors(), m_windows);
    const bool bChanging = match.Changes();
    if (bChanging) {
        match.MakeWay();
        match.CreateMissing(pSelf);
    }
    CFullScreenSnowWnd* pPrimary = match.Primary();
    if (bChanging && pPrimary) SetActiveWindow(pPrimary->m_hWnd);
    // The main window passes on before it withdraws, so that its end is no
    // end of the run.
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pMainWnd && Contains(pApp->m_pMainWnd->m_hWnd)) pApp->m_pMainWnd = pPrimary;
    match.WithdrawGone();
    if (m_windows.empty()) EndRun();
    if (m_bMouseSeen) GetCursorPos(&m_ptFirstMouse);
}
