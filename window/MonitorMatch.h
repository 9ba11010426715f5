#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

class CFullScreenGroup;
class CFullScreenSnowWnd;

// The rectangles of the display's monitors in virtual-screen coordinates, the
// primary monitor's first.
using MonitorList = std::function<std::vector<RECT>()>;

// The monitors of the display as MonitorList gives them; the primary screen
// alone when the platform lists none.
std::vector<RECT> MonitorRects();

// One full-screen window over each monitor the list gives, all in one group,
// made in the order given: the first is the primary's, and it takes the
// activation back once the others are up. The group lists the monitors with
// the same list when the displays change. Returns the first window; null when
// it could not be made, and then no other is made. A later window that cannot
// be made is left out.
CFullScreenSnowWnd* CreateFullScreenWindows(const MonitorList& listMonitors);

// One matching of a run's windows to the monitors as listed now, taken in
// its steps in order: make way, create the missing, withdraw the gone. A
// window whose monitor is unchanged stays as it is. The windows that go make
// way first, so that the new ones capture what lay beneath them; they are
// withdrawn only after the new ones are up, so that the activation passes
// among the run's windows and never to another program. What the run does
// with the result (its main window, its end) is the group's to decide.
class CMonitorMatch {
public:
    // windows: the group's, in the order they joined; none is changed yet.
    CMonitorMatch(std::vector<RECT> monitors, const std::vector<CFullScreenSnowWnd*>& windows);

    // Some window goes or some monitor has none: the steps change something.
    bool Changes() const { return !m_going.empty() || Missing(); }

    // Moves the windows that go off the screen, where they stay until withdrawn.
    void MakeWay();
    // A new window in the group for each monitor without one, made once what
    // lies beneath it has painted, so that it captures that.
    void CreateMissing(const std::shared_ptr<CFullScreenGroup>& pGroup);
    // Destroys the windows that go, leaving the run as it is; they are gone
    // afterwards.
    void WithdrawGone();

    // The window over the primary monitor; else the first that stays, in the
    // order of joining; null when none does.
    CFullScreenSnowWnd* Primary() const;

private:
    // A window of the run over exactly this monitor, or null.
    CFullScreenSnowWnd* WindowOver(const RECT& rcMonitor) const;
    bool Missing() const;

    std::vector<RECT> m_monitors;  // the primary's first
    // Windows over a listed monitor in the order they joined, then the new ones.
    std::vector<CFullScreenSnowWnd*> m_staying;
    std::vector<CFullScreenSnowWnd*> m_going;  // windows whose monitor is no longer listed
};
