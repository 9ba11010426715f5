#pragma once

#include <memory>

#include "FullScreenGroup.h"
#include "SnowWnd.h"

// The running saver on one monitor: a topmost snow window over the monitor
// that hides the cursor and closes, together with the rest of its group, at
// the first key, mouse button, mouse movement or loss of activation to a
// window outside the group. Its destruction ends the message loop. Always
// deletes itself after its platform window is gone.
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

    const std::shared_ptr<CFullScreenGroup>& Group() const { return m_pGroup; }

protected:
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnDestroy();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    BOOL OnNcActivate(BOOL bActive);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyOrButtonDown();

    DECLARE_MESSAGE_MAP()

private:
    void Close();

    RECT m_rcMonitor;                            // what the window covers, in virtual-screen coordinates
    std::shared_ptr<CFullScreenGroup> m_pGroup;  // shared with the other windows of the run
};
