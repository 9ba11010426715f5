#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "MonitorMatch.h"
#include "PowerSetting.h"

class CFullScreenSnowWnd;

// The full-screen windows of one run, one per monitor, that end together.
// The run ends in one place, EndRun: it lets go of the application's main
// window (one of these), so that the main window's own end does not end the
// loop a second time, closes every window and ends the message loop. Its
// windows tell the group what happened to them and the group decides: input,
// a mouse that moved away or the activation passing to a window outside the
// group dismisses the run; a window destroyed ends it, unless it withdrew
// because its monitor is gone; a change of the displays has the windows match
// the monitors again (MonitorMatch.h), and the run goes on while any is left.
// The mouse is judged against the first position any window was told about,
// in screen coordinates. The display's power is the run's: while the console
// or the session says its display is off, every window sleeps, those made
// meanwhile included, and all wake together; while the power saver is on,
// every window shows its picture at most kSavingPresentRate times a second.
// Each window holds a share of its group and leaves it when destroyed; the
// group owns none of them. It is always held by a shared pointer.
class CFullScreenGroup : public std::enable_shared_from_this<CFullScreenGroup> {
public:
    // Presents a second at most while the power saver is on.
    static constexpr int kSavingPresentRate = 30;

    // Matching the monitors lists them with MonitorRects.
    CFullScreenGroup();
    explicit CFullScreenGroup(MonitorList listMonitors);

    void Join(CFullScreenSnowWnd* pWnd);
    // Harmless for a window that is not in the group. A window that leaves
    // before it is destroyed withdraws: its end leaves the run as it is.
    void Leave(CFullScreenSnowWnd* pWnd);
    // The windows of the group that are not destroyed yet, in the order they joined.
    const std::vector<CFullScreenSnowWnd*>& Windows() const { return m_windows; }

    // What the windows tell.
    // The window's platform window exists now: it sleeps if the display does.
    void WindowCreated(CFullScreenSnowWnd* pWnd);
    // The window's platform window is being destroyed.
    void WindowDestroyed(CFullScreenSnowWnd* pWnd);
    // A key or a mouse button went down.
    void InputCame();
    // A window lost the activation to hWndOther, which may be null.
    void ActivationPassedTo(HWND hWndOther);
    // The program lost the activation.
    void ActivationLeftTheProgram();
    // A window saw the mouse at this position.
    void MouseAt(POINT ptScreen);
    // The displays or the work area changed.
    void DisplaysChanged();
    // A power notification as the system delivered it.
    void PowerReported(const CPowerReport& report);

    bool DisplayAsleep() const { return m_bConsoleOff || m_bSessionOff; }
    bool PowerSaving() const { return m_bPowerSaving; }

private:
    // hWnd is the platform window of one of the group's windows.
    bool Contains(HWND hWnd) const;
    bool IsMember(const CFullScreenSnowWnd* pWnd) const;
    // Posts WM_CLOSE to every window that has a platform window: each goes
    // once the handler that met a trigger has finished.
    void Dismiss();
    // The one end of the run; later calls do nothing.
    void EndRun();
    // The first report only records where the mouse is; true for any later
    // one that differs from it by a pixel or more, except where monitors that
    // no longer reach the first position have pushed the pointer onto the
    // nearest point of the nearest of them.
    bool MovedAway(POINT ptScreen);
    // The point itself when a window's monitor holds it, else the nearest
    // point of the nearest monitor.
    POINT PushedOntoMonitors(POINT ptScreen) const;
    // Lists the monitors again and makes the windows match them. The
    // application's main window, if it is one of the group's, is then the
    // primary's, and so is the activation. The mouse's first position, once
    // seen, becomes where the pointer is now, since a change may move it.
    // With no window left, the run ends.
    void MatchMonitors();
    void MatchMonitorsOnce(const std::shared_ptr<CFullScreenGroup>& pSelf);
    // Puts one window in the run's power state.
    void ApplyPower(CFullScreenSnowWnd* pWnd) const;

    MonitorList m_listMonitors;
    std::vector<CFullScreenSnowWnd*> m_windows;  // not owned; each leaves when destroyed
    bool m_bMouseSeen = false;                   // false until the first report
    POINT m_ptFirstMouse = {0, 0};               // screen coordinates of the first report
    bool m_bMatching = false;                    // MatchMonitors is under way
    bool m_bMatchAgain = false;                  // and has been asked again meanwhile
    bool m_bEnded = false;                       // EndRun has run
    bool m_bConsoleOff = false;                  // the console's display said off last
    bool m_bSessionOff = false;                  // the session's display said off last
    bool m_bPowerSaving = false;                 // the power saver said on last
};
