#pragma once

#include "SnowWnd.h"

// The running saver: a topmost snow window over the whole primary screen that
// hides the cursor and closes at the first key, mouse button, mouse movement
// or loss of activation. Its destruction ends the message loop. Always
// deletes itself after its platform window is gone.
class CFullScreenSnowWnd : public CSnowWnd {
public:
    CFullScreenSnowWnd();
    ~CFullScreenSnowWnd() override;

    // Creates the platform window over the primary screen; FALSE when that
    // fails, and the object is gone then.
    BOOL CreateFullScreen();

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

    CPoint m_ptFirstMouse;  // the first mouse position reported; (-1, -1) until then
};
