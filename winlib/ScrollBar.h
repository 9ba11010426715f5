#pragma once

#include <windows.h>

#include "Wnd.h"

// A scroll-bar control. The position calls work on the control itself
// (SB_CTL): a scroll bar clamps a position into its range; on a window that is
// no scroll bar the query gives 0 and setting does nothing.
class CScrollBar : public CWnd {
public:
    // The scroll-bar object bound to hWnd, or a wrapper; null for a null handle.
    static CScrollBar* FromHandle(HWND hWnd);

    int GetScrollPos() const;
    // Returns the previous position.
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
};
