#pragma once

#include <memory>

#include "FullScreenGroup.h"
#include "SnowWnd.h"

// The running saver on one monitor: a topmost snow window over the monitor
// that hides the cursor. It tells its group what happens to it (input, the
// mouse, the activation, its destruction, a change of the displays, the
// display's power) and the group decides what the run does. Always deletes
// itself after its platform window is gone.
class CFullScreenSnowWnd : public CSnowWnd {
public:
    // Over the primary screen, in a group of its own.
    CFullScreenSnowWnd();
    // Over a monitor (virtual-screen coordinates), in the given group; the
    // flake array is sized for that monitor.
    CFullScreenSnowWnd(const RECT& rcMonitor, std::shared_ptr<CFullScreenGroup> pGroup);
    ~CFullScreenSnowWnd() override;

    // Creates the platform window over its monitor; FALSE when that fails,
    // and the object is gone then.
    BOOL CreateFullScreen();

    // Leaves the group and destroys the window, so that the rest of the run
    // goes on: for a monitor that is gone or has changed. The object is gone
    // afterwards.
    void Withdraw();

    const std::shared_ptr<CFullScreenGroup>& Group() const { return m_pGroup; }
    // The monitor it covers, in virtual-screen coordinates.
    const RECT& Monitor() const { return m_rcMonitor; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnDestroy();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    BOOL OnNcActivate(BOOL bActive);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyOrButtonDown();
    UINT OnPowerBroadcast(UINT nPowerEvent, LPARAM nEventData);
    void OnDisplayChange(UINT nImageDepth, int cxScreen, int cyScreen);
    void OnSettingChange(UINT uFlags, LPCWSTR lpszSection);

    DECLARE_MESSAGE_MAP()

private:
    RECT m_rcMonitor;                            // what the window covers, in virtual-screen coordinates
    std::shared_ptr<CFullScreenGroup> m_pGroup;  // shared with the other windows of the run
    HPOWERNOTIFY m_hDisplayPower = nullptr;      // the registration for the console's display; null without one
    HPOWERNOTIFY m_hSessionDisplay = nullptr;    // for the session's display; null without one
    HPOWERNOTIFY m_hPowerSaving = nullptr;       // for the power saver; null without one
};
