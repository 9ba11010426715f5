#pragma once

#include <windows.h>

// Display scaling. A per-monitor aware program learns each monitor's scale
// from the calls of Windows 10 version 1607 and later; these look them up when
// first used, so that the program still runs on older Windows, where one scale,
// the system's, holds for every monitor.

// The DPI a window is shown at: its monitor's, or the system's.
UINT DpiOfWindow(HWND hWnd);
// A system metric (SM_CXICON, say) at a DPI; the system's where Windows knows no other.
int SystemMetricForDpi(int nIndex, UINT nDpi);
// What the frame and caption of a window of these styles add to its client
// area's width and height at a DPI; at the system's where Windows knows no other.
SIZE FrameSizeForDpi(DWORD dwStyle, DWORD dwExStyle, UINT nDpi);

// For as long as it lives, the calling thread makes its windows in the DPI
// awareness of another window, as a child of another program's window must
// be made where the two might differ. Changes nothing where Windows knows no
// awareness of a window (before 10 version 1607) or refuses that one.
class CDpiAwarenessOf {
public:
    explicit CDpiAwarenessOf(HWND hWnd);
    ~CDpiAwarenessOf();
    CDpiAwarenessOf(const CDpiAwarenessOf&) = delete;
    CDpiAwarenessOf& operator=(const CDpiAwarenessOf&) = delete;

private:
    DPI_AWARENESS_CONTEXT m_hPrevious;  // the thread's own, to restore; null when unchanged
};

// The scales Windows offers a monitor: 100 % to 500 %.
constexpr UINT kLeastDpi = 96;
constexpr UINT kGreatestDpi = 480;

// Posted WM_DPICHANGED messages, which never come from the system, become
// WM_NULL for every window of the calling thread before any window procedure
// sees them (a hook on the thread's queue, set once per thread). The system
// sends the message from the thread that moves the window as often as from
// another, so the window procedure cannot tell a post from the system's
// send by InSendMessage.
void DropPostedDpiChanges();
// What a sent WM_DPICHANGED says, made sound: false, with nothing read, when
// lParam cannot point to a RECT of this process; else the DPI bounded to the
// scales Windows offers, and the suggested rectangle with its edges in order,
// no larger than the monitor nearest to it, and moved the least way onto that
// monitor where it lies on none.
bool ReadDpiChange(WPARAM wParam, LPARAM lParam, UINT& nDpi, RECT& rcSuggested);
