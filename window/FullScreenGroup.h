#pragma once

#include <windows.h>

#include <vector>

class CFullScreenSnowWnd;

// The full-screen windows of one run, one per monitor, that end together:
// what closes one closes them all, activation passing among them is no
// reason to close, and the mouse is judged against the first position any of
// them was told about, in screen coordinates. Each window holds a share of its
// group and leaves it when destroyed; the group owns none of them.
class CFullScreenGroup {
public:
    void Join(CFullScreenSnowWnd* pWnd);
    // Harmless for a window that is not in the group.
    void Leave(CFullScreenSnowWnd* pWnd);
    // hWnd is the platform window of one of the group's windows.
    bool Contains(HWND hWnd) const;
    // The windows of the group that are not destroyed yet, in the order they joined.
    const std::vector<CFullScreenSnowWnd*>& Windows() const { return m_windows; }

    // Posts WM_CLOSE to every window of the group that has a platform window.
    void CloseAll();
    // The first report only records where the mouse is; true for any later
    // one, from whichever window, that differs from it by a pixel or more.
    bool MovedAway(POINT ptScreen);

private:
    std::vector<CFullScreenSnowWnd*> m_windows;  // not owned; each leaves when destroyed
    bool m_bMouseSeen = false;                   // false until the first report
    POINT m_ptFirstMouse = {0, 0};               // screen coordinates of the first report
};

// The rectangles of the display's monitors in virtual-screen coordinates, the
// primary monitor's first; the primary screen alone when the platform lists
// none.
std::vector<RECT> MonitorRects();

// One full-screen window over each rectangle, all in one group, made in the
// order given: the first is the primary's, and it takes the activation back
// once the others are up. Returns the first window; null when it could not be
// made, and then no other is made. A later window that cannot be made is
// left out.
CFullScreenSnowWnd* CreateFullScreenWindows(const std::vector<RECT>& monitors);
