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
